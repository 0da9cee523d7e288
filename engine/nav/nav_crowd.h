// Inside the navigation layer only: the DetourCrowd behind a NavSystem, with one query
// filter per area mask in use and the system's avoidance settings.
#pragma once

#include <recastnavigation/DetourCrowd.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/nav/nav_areas.h"
#include "engine/nav/nav_mesh_impl.h"

namespace sky {

struct DetourCrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

class NavCrowd {
 public:
  // Agents up to this radius are placed well; larger ones still walk.
  static constexpr float kMaxAgentRadius = 1.0f;

  // False (with a log line) when the crowd cannot be made over `mesh`.
  bool Init(NavMesh& mesh, int maxAgents);
  // True once the mesh it was made over got other tiles (built or loaded again, or
  // moved away): the crowd must then be made again before it is used.
  bool Stale() const { return owner_->impl()->generation != generation_; }
  dtCrowd& crowd() { return *crowd_; }
  NavMesh::Impl& mesh() { return *owner_->impl(); }
  dtNavMeshQuery& query() { return *owner_->impl()->query; }

  // The filter slot for an area mask (slot 0 accepts every area); masks beyond the
  // crowd's 16 slots share slot 0, with one warning.
  int FilterSlot(NavAreaMask mask);
  const dtQueryFilter& filter(int slot) const { return *crowd_->getFilter(slot); }
  // Follows area cost changes of the mesh.
  void RefreshFilters();

  // Reused buffers for planning and measuring paths.
  std::vector<dtPolyRef> pathScratch;
  std::vector<float> cornerScratch;

 private:
  std::unique_ptr<dtCrowd, DetourCrowdDeleter> crowd_;
  NavMesh* owner_ = nullptr;
  uint64_t generation_ = 0;
  std::array<NavAreaMask, DT_CROWD_MAX_QUERY_FILTER_TYPE> masks_{};
  int usedSlots_ = 0;
  uint32_t revision_ = 0;
  bool warnedSlots_ = false;
};

}  // namespace sky
