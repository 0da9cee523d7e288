// The navigation mesh of a scene: built tile by tile from triangles (Recast), queried for
// the nearest navigable point, paths and straight moves over the surface (Detour), and
// kept between runs in a cache file that carries the caller's layout key.
//
// Threading: Build and Load may run on any thread (Build uses worker threads of its own);
// a NavMesh is used by one thread at a time (queries share one search state).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/nav/nav_areas.h"
#include "engine/nav/nav_build_input.h"

namespace sky {

// A point found on the mesh.
struct NavMeshHit {
  Vec3 position;      // on the mesh surface, metres
  float distance = 0;  // from the query point, metres
  int area = 0;        // area id of the polygon
};

enum class NavPathStatus {
  Complete,  // the path ends at the target's nearest mesh point
  Partial,   // the target cannot be reached: the path ends as close to it as it gets
  Invalid,   // no mesh near the start or the target
};

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;  // from the start to the end, both on the mesh
  // Metres along the corners.
  float length() const;
};

// What one build did.
struct NavBuildStats {
  double seconds = 0;   // wall-clock time of the build
  int tilesX = 0, tilesZ = 0;
  int tilesWithPolygons = 0;
  int polygons = 0;
  int workers = 0;
  size_t meshBytes = 0;  // tile data kept by the mesh
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds the mesh, replacing what it held. False (with a log line, the mesh left as it
  // was) when the input holds nothing navigable or its settings are unusable; bad
  // triangles are skipped with a warning. A 1 km x 1 km city takes about 1.2 s on eight
  // cores, 2 s on four (skyline_nav_build_demo prints the figures); load the cache instead.
  bool Build(const NavBuildInput& input);
  bool built() const;
  int polygonCount() const;
  int tileCount() const;  // tiles holding polygons
  const NavBuildSettings& settings() const;
  const NavBuildStats& lastBuildStats() const;

  // --- cache file ---
  // Writes the built tiles with `key` (the caller's hash of its layout) and the format
  // version; false with a log line when nothing is built or the file cannot be written.
  bool Save(const std::string& path, uint64_t key) const;
  // Replaces the mesh with the file's tiles. A missing, truncated, corrupt, other-version
  // or other-key file is refused with a log line and the mesh is left as it was; the
  // caller then builds.
  bool Load(const std::string& path, uint64_t key);
  // Loads the cache, else builds and writes it. False only when the build fails.
  bool LoadOrBuild(const std::string& path, uint64_t key, const NavBuildInput& input);

  // --- queries (all take an area mask: see nav_areas.h) ---
  // The nearest point of a polygon whose area is in `areaMask` within `maxDistance`
  // metres (a sphere) of `point`, or nothing.
  std::optional<NavMeshHit> SamplePosition(Vec3 point, float maxDistance, NavAreaMask areaMask = kAllAreas) const;
  // The cheapest path between the mesh points nearest `from` and `to` (searched within
  // a few metres of each), as corners.
  NavPath FindPath(Vec3 from, Vec3 to, NavAreaMask areaMask = kAllAreas) const;
  // Walks the surface in a straight line from the mesh point under `from` towards `to`;
  // returns where a border stops the line (position, distance walked, that polygon's
  // area), or nothing when the line gets through (or `from` is off the mesh).
  std::optional<NavMeshHit> Raycast(Vec3 from, Vec3 to, NavAreaMask areaMask = kAllAreas) const;

  // Traversal cost per metre of an area (1..kMaxNavArea); used by paths and agents.
  void SetAreaCost(int area, float cost);
  float areaCost(int area) const;

  // Engine-internal: the Recast/Detour state behind the mesh.
  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sky
