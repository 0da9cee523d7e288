// What a navigation mesh is built from: triangles (positions and indices) with an area id
// per triangle, and the build settings. The defaults suit a city of people: a person is a
// 0.4 m x 1.8 m cylinder that steps up kerbs of 0.45 m and walks slopes up to 45 degrees.
// Plain data; build it on any thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/vec.h"
#include "engine/nav/nav_areas.h"

namespace sky {

struct NavBuildSettings {
  // Voxel size. 0.25 m keeps doorways and gaps between parked cars open and lets a
  // 1 km x 1 km city build in about a second; 0.15 m steps resolve a 0.45 m climb
  // exactly. Mesh heights are the surfaces rounded down to whole multiples of cellHeight
  // (world y): exact for a street at y = 0 and kerbs of 0.15 m, at most 0.15 m low else.
  float cellSize = 0.25f;    // horizontal, metres
  float cellHeight = 0.15f;  // vertical, metres

  // The agent the mesh is made for. Walls are kept agentRadius away (rounded up to whole
  // cells: 0.5 m with the defaults).
  float agentRadius = 0.4f;     // metres
  float agentHeight = 1.8f;     // metres of headroom a polygon needs
  float agentMaxClimb = 0.45f;  // metres: steps and kerbs up to this height are walked
  float agentMaxSlope = 45.0f;  // degrees: steeper faces are not walkable

  // The world is built in square tiles of tileSize cells (32 m with the defaults), each on
  // its own, so memory stays bounded and work spreads over the workers.
  int tileSize = 128;  // cells per tile side, 16..1024

  // How walkable voxels are cut into regions before they become polygons: watershed
  // gives the best polygons; monotone builds in two thirds of the time with long thin
  // ones. (Recast's layer partition is left out: the version we link lets one region
  // run across two area ids, so roads vanish into the pavement.)
  enum class Partition { Watershed, Monotone };
  Partition partition = Partition::Watershed;

  // Polygon shaping.
  float minRegionArea = 4.0f;     // square metres: smaller islands are dropped
  float mergeRegionArea = 25.0f;  // square metres: smaller regions merge into neighbours
  float maxEdgeLength = 12.0f;    // metres along a border before it is split
  float maxEdgeError = 0.8f;      // cells a border may stray from the voxels (corners keep the radius)
  float detailSampleDistance = 1.5f;   // metres between height samples of the detail mesh
  float detailSampleMaxError = 0.15f;  // metres the detail mesh may stray from the ground

  // Threads that build tiles: 0 picks the number of cores (at most 8).
  int workers = 0;

  // Traversal cost per metre of each area id (index 0 unused). Paths prefer cheap areas:
  // a road metre costs as much as three metres of pavement, so people cross roads
  // rather than walk along them.
  std::array<float, kMaxNavArea + 1> areaCost = DefaultAreaCosts();

  static constexpr std::array<float, kMaxNavArea + 1> DefaultAreaCosts() {
    std::array<float, kMaxNavArea + 1> costs{};
    for (auto& c : costs) c = 1.0f;
    costs[kRoadArea] = 3.0f;
    return costs;
  }
};

struct NavBuildInput {
  // Triangle corners; a walkable face is a front face: Cross(b - a, c - a) points up.
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle, into `vertices`
  std::vector<uint8_t> areas;     // one area id per triangle (kNotWalkableArea .. kMaxNavArea)
  NavBuildSettings settings;

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, int area);
  // A flat or sloped quad a, b, c, d (front face up when wound clockwise seen from above).
  void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, int area);
  // An axis-aligned box: its top carries `topArea` (kNotWalkableArea keeps people off
  // roofs), its sides block.
  void AddBox(Vec3 min, Vec3 max, int topArea = kNotWalkableArea);
  // A hash of the triangles, areas and settings: a cache key when the caller has no
  // cheaper description of its layout.
  uint64_t ContentHash() const;
};

}  // namespace sky
