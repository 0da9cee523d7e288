// Inside the navigation layer only: the Detour state behind a NavMesh, and the helpers
// the mesh, the cache file and the crowd share. Never include from outside engine/nav.
#pragma once

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>

#include "engine/math/vec.h"
#include "engine/nav/nav_mesh.h"

namespace sky {

struct DetourMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct DetourQueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;
using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter>;

struct NavMesh::Impl {
  // Search nodes of the mesh's own queries (Detour's most, about 2 MiB): a path from
  // corner to corner of a 1 km city with costly roads searches most of its polygons.
  static constexpr int kQueryNodes = 65535;

  DetourMeshPtr mesh;
  DetourQueryPtr query;
  NavBuildSettings settings;
  NavBuildStats stats;
  int polygons = 0;
  int tiles = 0;
  // Grows whenever the mesh or an area cost changes, so crowds refresh their filters.
  uint32_t revision = 0;
  // Unique across the process for each set of tiles: a crowd made over other tiles
  // must be made again before it touches the mesh.
  uint64_t generation = 0;

  // Takes the mesh (its tiles added) and makes the query over it; false when the query
  // cannot be made.
  bool Adopt(DetourMeshPtr built, const NavBuildSettings& usedSettings);
  void Clear();
  // A filter that accepts the areas of `mask` and costs them as the settings say.
  void MakeFilter(NavAreaMask mask, dtQueryFilter& filter) const;
  // The polygon with the point nearest `point` (true 3-D distance) within `maxDistance`;
  // 0 when none. `nearest` and `distance` are filled when found.
  dtPolyRef Nearest(Vec3 point, float maxDistance, const dtQueryFilter& filter, Vec3& nearest,
                    float& distance) const;
};

// Poly flag bits carry the area mask bit of each polygon's area.
constexpr unsigned short PolyFlagsForArea(int area) { return static_cast<unsigned short>(AreaMask(area)); }

// Detour takes points as float[3].
struct F3 {
  float v[3];
  F3() : v{0, 0, 0} {}
  F3(Vec3 p) : v{p.x, p.y, p.z} {}  // NOLINT: implicit on purpose
  operator const float*() const { return v; }
  operator float*() { return v; }
};
inline Vec3 ToVec3(const float* f) { return {f[0], f[1], f[2]}; }

}  // namespace sky
