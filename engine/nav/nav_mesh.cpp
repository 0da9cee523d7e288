/*
 * Builds a tiled navigation mesh from triangles, holds it with the query that searches it, and
 * finds the mesh point nearest a position. Build prepares a tile job, runs it on threads, puts the
 * tiles into a new Detour mesh and hands that to Adopt, which swaps it in only when a query can be
 * made for it. Two counters tell users of the mesh what changed: the revision moves with tiles or
 * area costs, the generation with tiles only.
 */
#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh_impl.h"
#include "engine/nav/nav_tile_builder.h"

namespace sky {

// Sums the straight distances between neighbouring corners; a path with no corner or just one has
// length 0.
float NavPath::length() const {
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += Distance(corners[i - 1], corners[i]);
  return total;
}

// --- Impl ---

namespace {
// Shared by all meshes, so two of them never get the same number from it and a holder notices when
// another mesh is moved into the one it watches. Atomic because builds and loads may run on
// several threads.
std::atomic<uint64_t> nextGeneration{1};
}  // namespace

// Takes over a finished mesh. The query is made first, so on failure the held mesh, settings and
// counts stay as they were and `built` is freed.
bool NavMesh::Impl::Adopt(DetourMeshPtr built, const NavBuildSettings& usedSettings) {
  DetourQueryPtr q(dtAllocNavMeshQuery());
  if (!q || dtStatusFailed(q->init(built.get(), kQueryNodes))) {
    log::Error("navigation mesh: the query could not be made");
    return false;
  }
  int polys = 0, tileCount = 0;
  const dtNavMesh* m = built.get();
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* tile = m->getTile(i);
    if (!tile || !tile->header) continue;
    polys += tile->header->polyCount;
    ++tileCount;
  }
  // The old query points into the old mesh, so it is replaced first.
  query = std::move(q);
  mesh = std::move(built);
  settings = usedSettings;
  polygons = polys;
  tiles = tileCount;
  ++revision;
  generation = nextGeneration++;
  return true;
}

// Drops the mesh and its query but keeps the settings. Both counters move, so a crowd made over
// the old tiles reports itself stale.
void NavMesh::Impl::Clear() {
  query.reset();
  mesh.reset();
  polygons = 0;
  tiles = 0;
  ++revision;
  generation = nextGeneration++;
}

// A polygon passes when its flags share a bit with the low 16 bits of `mask`; nothing is excluded
// on top. Area 0 keeps the cost the filter already had.
void NavMesh::Impl::MakeFilter(NavAreaMask mask, dtQueryFilter& filter) const {
  filter.setIncludeFlags(static_cast<unsigned short>(mask & 0xFFFFu));
  filter.setExcludeFlags(0);
  for (int area = 1; area <= kMaxNavArea; ++area) filter.setAreaCost(area, settings.areaCost[area]);
}

namespace {

// Collects, polygon by polygon, the one whose surface comes closest to a point.
class NearestQuery : public dtPolyQuery {
 public:
  NearestQuery(const dtNavMeshQuery& query, const float* point) : query_(query) { dtVcopy(point_, point); }
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      // A polygon that cannot be measured is passed over; the others still compete.
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, nullptr))) continue;
      const float d = dtVdistSqr(point_, closest);
      if (d < bestSqr) {
        bestSqr = d;
        best = refs[i];
        dtVcopy(bestPoint, closest);
      }
    }
  }
  dtPolyRef best = 0;
  float bestSqr = INFINITY;
  float bestPoint[3] = {0, 0, 0};

 private:
  const dtNavMeshQuery& query_;
  float point_[3];
};

}  // namespace

// Returns 0, with `nearest` and `distance` untouched, when there is no mesh, the input is negative
// or not finite, or nothing lies within `maxDistance`.
dtPolyRef NavMesh::Impl::Nearest(Vec3 point, float maxDistance, const dtQueryFilter& filter, Vec3& nearest,
                                 float& distance) const {
  if (!query || !(maxDistance >= 0) || !std::isfinite(maxDistance) || !std::isfinite(point.x) ||
      !std::isfinite(point.y) || !std::isfinite(point.z))
    return 0;
  // Search a growing box: once the best point lies within the box's half size, nothing
  // outside the box can be nearer.
  const F3 p(point);
  float half = std::min(maxDistance, 1.0f);
  for (;;) {
    const float extents[3] = {half, half, half};
    NearestQuery q(*query, p);
    query->queryPolygons(p, extents, &filter, &q);
    // Detour offers polygons whose bounds touch the box, so the best may lie beyond `half`. With
    // half 1 and a best distance of 1.3, 1.69 > 1 and a nearer polygon could still be outside, so
    // the search goes on.
    if (q.best && (q.bestSqr <= half * half || half >= maxDistance)) {
      const float d = std::sqrt(q.bestSqr);
      // The last box reaches further at its corners than the sphere of `maxDistance` does.
      if (d > maxDistance) return 0;
      nearest = ToVec3(q.bestPoint);
      distance = d;
      return q.best;
    }
    if (half >= maxDistance) return 0;
    // With maxDistance 10 the half sizes are 1, 4 and 10.
    half = std::min(half * 4.0f, maxDistance);
  }
}

// --- NavMesh ---

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here because deleting the Impl needs its full type, which the header only declares.
NavMesh::~NavMesh() = default;
// A moved-from mesh is an empty one, never a null one.
NavMesh::NavMesh(NavMesh&& o) noexcept : impl_(std::move(o.impl_)) { o.impl_ = std::make_unique<Impl>(); }
NavMesh& NavMesh::operator=(NavMesh&& o) noexcept {
  // Without this test, moving a mesh onto itself would replace its contents with an empty Impl.
  if (this != &o) {
    impl_ = std::move(o.impl_);
    o.impl_ = std::make_unique<Impl>();
  }
  return *this;
}

bool NavMesh::built() const { return impl_->mesh != nullptr; }
int NavMesh::polygonCount() const { return impl_->polygons; }
int NavMesh::tileCount() const { return impl_->tiles; }
const NavBuildSettings& NavMesh::settings() const { return impl_->settings; }
const NavBuildStats& NavMesh::lastBuildStats() const { return impl_->stats; }

void NavMesh::SetAreaCost(int area, float cost) {
  if (area < 1 || area > kMaxNavArea || !std::isfinite(cost) || cost < 1e-3f) {
    log::Warning("navigation mesh: area cost " + std::to_string(cost) + " for area " + std::to_string(area) +
                 " ignored (areas 1.." + std::to_string(kMaxNavArea) + ", cost above 0)");
    return;
  }
  impl_->settings.areaCost[area] = cost;
  // Only the revision moves: a crowd rewrites its filters but need not be made again.
  ++impl_->revision;
}

float NavMesh::areaCost(int area) const {
  return area >= 1 && area <= kMaxNavArea ? impl_->settings.areaCost[area] : 0.0f;
}

// The held mesh is untouched until Adopt, so every failure before that leaves it usable.
bool NavMesh::Build(const NavBuildInput& input) {
  const auto started = std::chrono::steady_clock::now();
  NavTileJob job;
  std::string reason;
  if (!PrepareTiles(input, job, reason)) {
    log::Error("navigation build failed: " + reason);
    return false;
  }

  // Tiles are built on workers, then added on this thread in tile order, so the result
  // does not depend on the number of workers.
  const int tileCount = job.tilesX * job.tilesZ;
  // hardware_concurrency may return 0, which counts as 1. By default 16 cores give 8 workers, and
  // a grid of 3 tiles lowers that to 3.
  int workers = input.settings.workers > 0 ? input.settings.workers
                                            : static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  workers = std::clamp(workers, 1, std::max(1, tileCount));
  std::vector<NavTileData> tiles(static_cast<size_t>(tileCount));
  std::atomic<int> next{0};
  auto work = [&] {
    // Each index is handed out once, so threads write different elements and need no lock. With
    // tilesX 5, index 7 is tile x 2, z 1.
    for (int i = next++; i < tileCount; i = next++) tiles[static_cast<size_t>(i)] = BuildTile(job, i % job.tilesX, i / job.tilesX);
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread is a worker too.
  for (int w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();

  dtNavMeshParams params{};
  dtVcopy(params.orig, job.bmin);
  params.tileWidth = job.tileWorldSize;
  params.tileHeight = job.tileWorldSize;
  int tileBits = 0;
  while ((1 << tileBits) < tileCount) ++tileBits;
  params.maxTiles = tileCount;
  // Tile and polygon indices share 22 bits: 100 tiles need 7, which leaves 15, or 32768 polygons
  // per tile.
  params.maxPolys = 1 << (22 - tileBits);
  DetourMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    log::Error("navigation build failed: the tile grid could not be made");
    return false;
  }
  size_t bytes = 0;
  int withPolys = 0;
  for (int i = 0; i < tileCount; ++i) {
    NavTileData& tile = tiles[static_cast<size_t>(i)];
    if (tile.empty()) continue;
    const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data());
    if (header->polyCount > params.maxPolys) {
      log::Warning("navigation build: tile " + std::to_string(i) + " has " + std::to_string(header->polyCount) +
                   " polygons, more than " + std::to_string(params.maxPolys) + "; left out");
      continue;
    }
    const int size = tile.size();
    // The mesh owns the buffer only if this succeeds; otherwise `tile` keeps it.
    if (dtStatusFailed(mesh->addTile(tile.data(), size, DT_TILE_FREE_DATA, 0, nullptr))) {
      log::Warning("navigation build: tile " + std::to_string(i) + " could not be added");
      continue;
    }
    tile.Release();  // the mesh frees it
    bytes += static_cast<size_t>(size);
    ++withPolys;
  }
  if (withPolys == 0) {
    log::Error("navigation build failed: no navigable polygons (walkable faces too small, steep or covered?)");
    return false;
  }
  if (!impl_->Adopt(std::move(mesh), input.settings)) return false;

  // Filled after Adopt, which counts the polygons.
  NavBuildStats& s = impl_->stats;
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  s.tilesX = job.tilesX;
  s.tilesZ = job.tilesZ;
  s.tilesWithPolygons = withPolys;
  s.polygons = impl_->polygons;
  s.workers = workers;
  s.meshBytes = bytes;
  log::Info("navigation mesh built: " + std::to_string(s.polygons) + " polygons in " + std::to_string(withPolys) +
            " of " + std::to_string(tileCount) + " tiles, " + std::to_string(bytes / 1024) + " KiB, " +
            std::to_string(static_cast<int>(s.seconds * 1000)) + " ms on " + std::to_string(workers) + " workers");
  return true;
}

bool NavMesh::LoadOrBuild(const std::string& path, uint64_t key, const NavBuildInput& input) {
  if (Load(path, key)) return true;
  if (!Build(input)) return false;
  // The result is ignored on purpose: the mesh is usable without a cache, and Save logs its own
  // failure.
  Save(path, key);
  return true;
}

}  // namespace sky
