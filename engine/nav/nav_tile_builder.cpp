/*
 * Turns a triangle soup into Detour tile data in two stages. PrepareTiles checks the settings,
 * drops unusable triangles, fixes the tile grid and the cell-unit config, and lists the triangles
 * each tile needs in a NavTileJob. BuildTile reads that job and takes one tile through Recast's
 * heightfield, regions, contours and polygon mesh to packed bytes, which NavTileData owns until
 * they are released. BuildTile indexes the job without checks, so PrepareTiles must have returned
 * true first. Each BuildTile call keeps its context and working data to itself and writes nothing
 * to the job.
 */
#include "engine/nav/nav_tile_builder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh_impl.h"

namespace sky {

// The bytes come from Detour's allocator, so they go back through dtFree, not delete.
NavTileData::~NavTileData() {
  if (data_) dtFree(data_);
}

// Frees the bytes held so far, then takes over the other's and empties it, so one block never has
// two owners. Without the self check, moving an object onto itself would free the bytes it is
// about to keep.
NavTileData& NavTileData::operator=(NavTileData&& o) noexcept {
  if (this != &o) {
    if (data_) dtFree(data_);
    data_ = o.data_;
    size_ = o.size_;
    o.data_ = nullptr;
    o.size_ = 0;
  }
  return *this;
}

// Leaves the object empty, so its destructor frees nothing. The receiver must see that the block
// ends in dtFree.
unsigned char* NavTileData::Release() {
  unsigned char* d = data_;
  data_ = nullptr;
  size_ = 0;
  return d;
}

namespace {

// Recast reports its errors through the context; pass them on as warnings.
class TileContext : public rcContext {
 public:
  // Logging has to be on in the base class, or doLog is not called.
  TileContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int) override {
    if (category == RC_LOG_ERROR) log::Warning(std::string("navigation build: ") + msg);
  }
};

// Spans keep their height in 13 bits of cells; taller worlds are cut at the top.
constexpr int kMaxHeightCells = 8000;
// The heightfield starts this far below the grid of cell heights, so rounding never
// drops a surface that sits on the grid into the cell below.
constexpr float kGridSlack = 1e-3f;

// Recast's objects need their own free functions. With these deleters in unique_ptr, every early
// return in BuildTile releases what was built so far.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Writes `reason` only on failure: the comma expression assigns the text and then returns false.
// The finite tests also turn away NaN, which plain comparisons could let through.
bool SettingsUsable(const NavBuildSettings& s, std::string& reason) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  if (!positive(s.cellSize) || !positive(s.cellHeight)) return reason = "cell size and height must be positive", false;
  if (!positive(s.agentRadius) || !positive(s.agentHeight) || !std::isfinite(s.agentMaxClimb) ||
      s.agentMaxClimb < 0)
    return reason = "agent radius and height must be positive, climb not negative", false;
  if (!std::isfinite(s.agentMaxSlope) || s.agentMaxSlope <= 0 || s.agentMaxSlope >= 90)
    return reason = "agent slope must be between 0 and 90 degrees", false;
  if (s.tileSize < 16 || s.tileSize > 1024) return reason = "tile size must be 16..1024 cells", false;
  return true;
}

}  // namespace

// Bad triangles and missing area ids only cost a warning. Unusable settings, no walkable triangle
// or too many tiles return false, and the job may then be half filled.
bool PrepareTiles(const NavBuildInput& input, NavTileJob& job, std::string& reason) {
  const NavBuildSettings& s = input.settings;
  if (!SettingsUsable(s, reason)) return false;
  if (input.indices.size() % 3 != 0) log::Warning("navigation build: index count is not a multiple of 3; the rest is ignored");
  const int triCount = input.triangleCount();
  if (static_cast<int>(input.areas.size()) != triCount)
    log::Warning("navigation build: " + std::to_string(input.areas.size()) + " area ids for " +
                 std::to_string(triCount) + " triangles; missing ones are not walkable");

  // Keep the usable triangles and the bounds of what is navigable or blocks.
  job.verts.clear();
  // Vertices are copied whole, unused ones too, so the input's indices stay valid without
  // remapping. A vertex that is not finite may be among them, but no kept triangle refers to it.
  job.verts.reserve(input.vertices.size() * 3);
  for (Vec3 v : input.vertices) {
    job.verts.push_back(v.x);
    job.verts.push_back(v.y);
    job.verts.push_back(v.z);
  }
  job.tris.clear();
  job.areas.clear();
  job.skippedTriangles = 0;
  int badAreas = 0;
  float bmin[3] = {INFINITY, INFINITY, INFINITY}, bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
  const uint32_t vertexCount = static_cast<uint32_t>(input.vertices.size());
  for (int t = 0; t < triCount; ++t) {
    const uint32_t* idx = &input.indices[static_cast<size_t>(t) * 3];
    // The index tests must come first: the finite tests read the vertices through those indices.
    if (idx[0] >= vertexCount || idx[1] >= vertexCount || idx[2] >= vertexCount ||
        !Finite(input.vertices[idx[0]]) || !Finite(input.vertices[idx[1]]) || !Finite(input.vertices[idx[2]])) {
      ++job.skippedTriangles;
      continue;
    }
    // A triangle without an area id still blocks, it just cannot be walked on. Surplus ids are not
    // read.
    int area = t < static_cast<int>(input.areas.size()) ? input.areas[t] : kNotWalkableArea;
    if (area > kMaxNavArea) {
      ++badAreas;
      area = kNotWalkableArea;
    }
    // Bounds grow only from vertices of kept triangles, so a stray unused vertex cannot enlarge
    // the grid.
    for (int k = 0; k < 3; ++k) {
      job.tris.push_back(static_cast<int>(idx[k]));
      Vec3 v = input.vertices[idx[k]];
      bmin[0] = std::min(bmin[0], v.x), bmin[1] = std::min(bmin[1], v.y), bmin[2] = std::min(bmin[2], v.z);
      bmax[0] = std::max(bmax[0], v.x), bmax[1] = std::max(bmax[1], v.y), bmax[2] = std::max(bmax[2], v.z);
    }
    job.areas.push_back(static_cast<unsigned char>(area));
  }
  if (job.skippedTriangles > 0)
    log::Warning("navigation build: skipped " + std::to_string(job.skippedTriangles) +
                 " triangles with indices out of range or positions that are not numbers");
  if (badAreas > 0)
    log::Warning("navigation build: " + std::to_string(badAreas) + " triangles with area ids above " +
                 std::to_string(kMaxNavArea) + " are treated as not walkable");
  // Faces steeper than the agent walks block but are not walked on.
  TileContext ctx;
  // Changes job.areas in place. Recast compares the height component of the face normal with the
  // cosine of the slope, so a triangle wound to face downwards is cleared as well.
  rcClearUnwalkableTriangles(&ctx, s.agentMaxSlope, job.verts.data(), static_cast<int>(input.vertices.size()),
                             job.tris.data(), static_cast<int>(job.areas.size()), job.areas.data());
  // Also catches the case where no triangle was kept, in which the bounds are still infinite and
  // the grid arithmetic below would be meaningless.
  const bool anyWalkable = std::any_of(job.areas.begin(), job.areas.end(), [](unsigned char a) { return a != kNotWalkableArea; });
  if (!anyWalkable) return reason = "no walkable triangles", false;

  // The tile grid, and the cell-unit settings every tile shares.
  rcConfig& c = job.config;
  c = rcConfig{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the mesh never promises more room than
  // the agent has. With 0.25 m cells, a height of 1.8 m gives 8 cells and a climb of 0.4 m gives
  // 1. The small offsets absorb float error: a climb quotient of 3.99999 still counts as 4.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch - 1e-4f));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch + 1e-4f));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs - 1e-4f));
  c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / c.cs);
  c.maxSimplificationError = s.maxEdgeError;
  // Square metres to cells: 2 square metres with 0.25 m cells is 2 / 0.0625 = 32 cells.
  c.minRegionArea = static_cast<int>(s.minRegionArea / (c.cs * c.cs));
  c.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (c.cs * c.cs));
  // Six is Detour's own limit per polygon; dtCreateNavMeshData refuses more.
  c.maxVertsPerPoly = 6;
  c.tileSize = s.tileSize;
  // Each tile is voxelised with a margin of its neighbours' ground, so that erosion and region
  // building see past the edge and adjoining tiles meet. A radius of 2 cells gives a border of 5,
  // and a tile of 128 cells is then 138 wide.
  c.borderSize = c.walkableRadius + 3;
  c.width = c.tileSize + c.borderSize * 2;
  c.height = c.tileSize + c.borderSize * 2;
  // At 0 Recast adds no height samples to the detail mesh.
  c.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.detailSampleDistance;
  c.detailSampleMaxError = s.detailSampleMaxError;
  job.partition = s.partition;

  // Headroom above the highest floor, and a cap on the column height.
  bmax[1] += s.agentHeight;
  // With cells 0.2 m high the cap is 1600 m above the lowest kept vertex.
  if ((bmax[1] - bmin[1]) / c.ch > kMaxHeightCells) {
    log::Warning("navigation build: the world is taller than " + std::to_string(kMaxHeightCells * c.ch) +
                 " m; geometry above that is ignored");
    bmax[1] = bmin[1] + kMaxHeightCells * c.ch;
  }
  job.tileWorldSize = c.tileSize * c.cs;
  // Rounds up to whole tiles: 100 m across 32 m tiles is 3.125, so 4 tiles. The upper bounds are
  // widened to match further down, here to 128 m.
  job.tilesX = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / job.tileWorldSize)));
  job.tilesZ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / job.tileWorldSize)));
  // Multiplied as long long, since the product of two large tile counts can overflow an int before
  // the limit is tested.
  const long long tileCount = static_cast<long long>(job.tilesX) * job.tilesZ;
  if (tileCount > (1 << 14))
    return reason = "the world needs " + std::to_string(tileCount) + " tiles (at most 16384): raise the tile size",
           false;
  for (int k = 0; k < 3; ++k) job.bmin[k] = bmin[k], job.bmax[k] = bmax[k];
  // Heights are counted in cells from a whole multiple of the cell height, a hair below
  // it, so surfaces on that grid of heights (street level, kerbs of 0.15 m) come out
  // exact once the rasteriser's one-cell lift is taken off again (BuildTile).
  job.bmin[1] = std::floor(bmin[1] / c.ch) * c.ch - kGridSlack;
  job.bmax[0] = bmin[0] + job.tilesX * job.tileWorldSize;
  job.bmax[2] = bmin[2] + job.tilesZ * job.tileWorldSize;

  // Sort triangles into every tile their xz bounds reach (with the tile's border).
  job.trianglesOfTile.assign(static_cast<size_t>(tileCount), {});
  // Must be the same border that BuildTile adds around a tile, or geometry in the margin would be
  // missing from its list.
  const float border = c.borderSize * c.cs;
  const int kept = static_cast<int>(job.areas.size());
  for (int t = 0; t < kept; ++t) {
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int k = 0; k < 3; ++k) {
      const float* v = &job.verts[static_cast<size_t>(job.tris[t * 3 + k]) * 3];
      lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
    }
    // With 32 m tiles and a 1.25 m border, a triangle from 33 m to 40 m along x gives 31.75 / 32,
    // so 0, and 41.25 / 32, so 1. It lies in tile 1 but is listed for tile 0 too, whose border it
    // reaches.
    int x0 = static_cast<int>(std::floor((lo[0] - border - bmin[0]) / job.tileWorldSize));
    int x1 = static_cast<int>(std::floor((hi[0] + border - bmin[0]) / job.tileWorldSize));
    int z0 = static_cast<int>(std::floor((lo[1] - border - bmin[2]) / job.tileWorldSize));
    int z1 = static_cast<int>(std::floor((hi[1] + border - bmin[2]) / job.tileWorldSize));
    // The border can push the range to -1 or one past the last tile.
    x0 = std::max(x0, 0), z0 = std::max(z0, 0);
    x1 = std::min(x1, job.tilesX - 1), z1 = std::min(z1, job.tilesZ - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) job.trianglesOfTile[static_cast<size_t>(x + z * job.tilesX)].push_back(t);
  }
  return true;
}

// The tile coordinates must lie inside the job's grid. The result is empty for a tile without
// triangles, for one that ends with no polygons and for a failed step alike.
NavTileData BuildTile(const NavTileJob& job, int tileX, int tileZ) {
  const std::vector<int>& triangles = job.trianglesOfTile[static_cast<size_t>(tileX + tileZ * job.tilesX)];
  if (triangles.empty()) return {};

  TileContext ctx;
  // A copy, because the bounds differ per tile while the job is shared between threads.
  rcConfig cfg = job.config;
  const float border = cfg.borderSize * cfg.cs;
  // Tile 1 of 32 m with a 1.25 m border runs from 30.75 m to 65.25 m past the grid's corner: 34.5
  // m, which is the 138 cells of cfg.width at 0.25 m.
  cfg.bmin[0] = job.bmin[0] + tileX * job.tileWorldSize - border;
  cfg.bmin[1] = job.bmin[1];
  cfg.bmin[2] = job.bmin[2] + tileZ * job.tileWorldSize - border;
  cfg.bmax[0] = job.bmin[0] + (tileX + 1) * job.tileWorldSize + border;
  cfg.bmax[1] = job.bmax[1];
  cfg.bmax[2] = job.bmin[2] + (tileZ + 1) * job.tileWorldSize + border;

  // This tile's triangles.
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(triangles.size() * 3);
  areas.reserve(triangles.size());
  for (int t : triangles) {
    // The rasteriser wants one unbroken run of triangles. Their indices still point into the job's
    // shared vertices, which are not copied.
    tris.insert(tris.end(), &job.tris[static_cast<size_t>(t) * 3], &job.tris[static_cast<size_t>(t) * 3] + 3);
    areas.push_back(job.areas[static_cast<size_t>(t)]);
  }
  const int nverts = static_cast<int>(job.verts.size() / 3);
  const int ntris = static_cast<int>(areas.size());

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
  // The climb serves as the merge threshold: where surfaces in a column lie that close together,
  // the higher area id wins.
  if (!rcRasterizeTriangles(&ctx, job.verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
    return {};
  // Kerbs and steps the agent walks over, ledges it must not stand on, low ceilings.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  // These two filters clear spans, so they run after the one that makes low obstacles walkable; a
  // span it has marked can still be rejected.
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return {};
  solid.reset();
  // Pulls the walkable area in by the agent's radius, so its centre may go right up to a polygon's
  // edge. Regions must be built from the shrunken area.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
  switch (job.partition) {
    case NavBuildSettings::Partition::Watershed:
      // The watershed grows regions from the distance field, so that comes first; the monotone
      // split needs none.
      if (!rcBuildDistanceField(&ctx, *chf)) return {};
      if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
      break;
    case NavBuildSettings::Partition::Monotone:
      if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
      break;
  }

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {};
  // Not an error: erosion and the filters may have left nothing to walk on.
  if (cset->nconts == 0) return {};
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  // Reads heights from the compact heightfield, so `chf` has to live until here.
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return {};
  if (pmesh->npolys == 0) return {};
  // Detour's vertex indices are 16 bits wide with 0xffff reserved. Testing here lets the warning
  // name the remedy.
  if (pmesh->nverts >= 0xffff) {
    log::Warning("navigation build: tile " + std::to_string(tileX) + "," + std::to_string(tileZ) +
                 " has too many vertices; lower the tile size");
    return {};
  }
  // Recast leaves the flags at zero, and Detour's standard query filter passes over polygons with
  // no flag set.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = PolyFlagsForArea(pmesh->areas[i]);
  // The rasteriser puts a surface on top of the cell it falls in, one cell up from the
  // grid height below it: take that lift off, so the mesh lies on the surface rounded
  // down to the grid (exact for surfaces on it).
  const float lift = cfg.ch - kGridSlack;
  // Polygon vertices are cell counts from bmin, so moving the bounds moves them all. With 0.2 m
  // cells and a grid starting at -0.001, a surface at 0.4 m gets its top at 3 * 0.2 - 0.001 =
  // 0.599, and less 0.199 that is 0.4 again.
  pmesh->bmin[1] -= lift;
  pmesh->bmax[1] -= lift;
  // Detail vertices hold world heights, so each is lowered by itself.
  for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= lift;

  // Zeroed, so whatever is not set below, such as off-mesh links, counts as absent. The arrays are
  // only borrowed: both meshes must outlive dtCreateNavMeshData, which copies them.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Back to metres from whole cells, so Detour gets the rounded sizes the mesh was built with: 1.8
  // m at 0.25 m cells becomes 2.0.
  params.walkableHeight = cfg.walkableHeight * cfg.ch;
  params.walkableRadius = cfg.walkableRadius * cfg.cs;
  params.walkableClimb = cfg.walkableClimb * cfg.ch;
  params.tileX = tileX;
  // Detour calls the second grid axis y; here it is world z.
  params.tileY = tileZ;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    log::Warning("navigation build: tile " + std::to_string(tileX) + "," + std::to_string(tileZ) +
                 " could not be packed");
    return {};
  }
  return NavTileData(data, size);
}

}  // namespace sky
