#include "engine/ocean/ocean_surface.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/mathf.h"
#include "engine/ocean/ocean.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace sky {

namespace {

constexpr const char* kWaterMaterial = "ocean:water";
constexpr int kPieceSplit = 2;   // pieces a side of one wave tile, so detail follows the camera closely
constexpr int kCoarseCells = 6;  // at least this many cells a side of a coarse piece
constexpr int kFarCells = 3;     // and of a far one, out where the fog takes over

Renderer* ActiveRenderer() {
  RenderSystem* render = RenderSystem::active();
  return render ? render->renderer() : nullptr;
}

// A grid stride for the coarser pieces: the largest step that divides a piece's cells and
// leaves at least `fewest` of them.
int CoarseStride(int cells, int fewest) {
  for (int stride = std::max(1, cells / fewest); stride > 1; --stride)
    if (cells % stride == 0) return stride;
  return 1;
}

int GridCells(const Ocean& ocean) {
  return static_cast<int>(std::lround(std::sqrt(static_cast<double>(ocean.gridHeights().size()))));
}

// Pieces a side of a tile: kPieceSplit when the grid divides evenly, else the whole tile.
int PieceSplit(int cells) { return cells % kPieceSplit == 0 && cells / kPieceSplit >= 4 ? kPieceSplit : 1; }

// The highest crest or deepest trough of the grid, metres from sea level: the colour's scale.
float GridHighest(const Ocean& ocean) {
  float highest = 0.01f;
  for (float v : ocean.gridHeights()) highest = std::max(highest, std::abs(v));
  return highest;
}

// One piece of surface from the ocean's grid: `cells` grid cells a side starting at grid
// point (i0, k0), sampled every `stride` points, with positions from the piece's corner;
// colours run from deep to crest over +-`highest`.
MeshData PieceMesh(const Ocean& ocean, int i0, int k0, int pieceCells, int stride, float highest, Colour deep,
                   Colour crest) {
  const int cells = GridCells(ocean);
  MeshData mesh;
  if (cells <= 0 || pieceCells <= 0 || stride <= 0) return mesh;
  const int n = pieceCells / stride;
  const float step = ocean.tileSize / static_cast<float>(cells);
  const auto& h = ocean.gridHeights();
  const auto& d = ocean.gridDisplacements();
  auto at = [cells](int i, int k) {
    i = ((i % cells) + cells) % cells;
    k = ((k % cells) + cells) % cells;
    return static_cast<size_t>(k) * static_cast<size_t>(cells) + static_cast<size_t>(i);
  };
  mesh.vertices.reserve(static_cast<size_t>((n + 1) * (n + 1)));
  for (int k = 0; k <= n; ++k)
    for (int i = 0; i <= n; ++i) {
      const int gi = i0 + i * stride, gk = k0 + k * stride;
      const size_t s = at(gi, gk);
      const Vec2 move = d[s] * ocean.choppy_scale;
      const Vec3 p{static_cast<float>(i * stride) * step + move.x, h[s], static_cast<float>(k * stride) * step + move.y};
      const float slopeX = (h[at(gi + stride, gk)] - h[at(gi - stride, gk)]) / (2.0f * step * static_cast<float>(stride));
      const float slopeZ = (h[at(gi, gk + stride)] - h[at(gi, gk - stride)]) / (2.0f * step * static_cast<float>(stride));
      const Vec3 normal = Vec3{-slopeX, 1.0f, -slopeZ}.normalized();
      const float t = Clamp01(0.5f + 0.5f * h[s] / highest);
      const Colour c{Lerp(deep.r, crest.r, t * t), Lerp(deep.g, crest.g, t * t), Lerp(deep.b, crest.b, t * t), 1.0f};
      mesh.vertices.push_back({p, normal, c});
    }
  auto v = [n](int i, int k) { return static_cast<uint32_t>(k * (n + 1) + i); };
  mesh.indices.reserve(static_cast<size_t>(n * n * 6));
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i)
      mesh.indices.insert(mesh.indices.end(), {v(i, k), v(i, k + 1), v(i + 1, k), v(i, k + 1), v(i + 1, k + 1), v(i + 1, k)});
  return mesh;
}

MaterialHandle WaterMaterial(Renderer& renderer) {
  MaterialHandle handle = renderer.materials().Find(kWaterMaterial);
  if (handle.valid()) return handle;
  Material water;
  water.name = kWaterMaterial;
  return renderer.materials().Add(water);
}

}  // namespace

Ocean* OceanSurface::ocean() const {
  if (Ocean* own = gameObject().GetComponent<Ocean>()) return own;
  return Ocean::instance();
}

void OceanSurface::Start() { Build(); }

void OceanSurface::Build() {
  if (built_) return;
  Renderer* renderer = ActiveRenderer();
  Ocean* sea = ocean();
  if (!renderer || !sea) return;
  built_ = true;
  sea->Refresh();
  MeshLibrary& meshes = renderer->meshes();
  const MaterialHandle material = WaterMaterial(*renderer);
  MakeMeshes(*sea, meshes);

  // Tiles start on whole tiles of world space, so the waves line up with the queries; each
  // is laid as pieces whose detail follows the camera along their chain.
  const float tile = sea->tileSize;
  const int split = split_;
  const float piece = tile / static_cast<float>(split);
  const Vec2 start{std::floor(areaMin.x / tile) * tile, std::floor(areaMin.y / tile) * tile};
  const int columns = std::max(0, static_cast<int>(std::ceil((areaMax.x - start.x) / tile)));
  const int rows = std::max(0, static_cast<int>(std::ceil((areaMax.y - start.y) / tile)));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      for (size_t p = 0; p < pieces_.size(); ++p) {
        const int pi = static_cast<int>(p) % split, pk = static_cast<int>(p) / split;
        const float x0 = start.x + static_cast<float>(c) * tile + static_cast<float>(pi) * piece;
        const float z0 = start.y + static_cast<float>(r) * tile + static_cast<float>(pk) * piece;
        GameObject& o = scene().CreateObject("OceanTile", &transform());
        o.setLayer(gameObject().layer());
        o.transform().setPosition({x0, sea->seaLevel, z0});
        o.AddComponent<MeshRenderer>(pieces_[p].levels[0], material);
        tiles_.emplace_back(&o);
      }

  underlayMesh_ = meshes.Add(MakePlane(1.0f, 1.0f, 1), "ocean:underlay");
  GameObject& under = scene().CreateObject("OceanUnderlay", &transform());
  under.setLayer(gameObject().layer());
  const Vec2 centre = (areaMin + areaMax) * 0.5f;
  const Vec2 size = areaMax - areaMin;
  under.transform().setPosition({centre.x, sea->seaLevel - 1.2f, centre.y});
  under.transform().setLocalScale({size.x + 2 * horizon, 1, size.y + 2 * horizon});
  under.AddComponent<MeshRenderer>(underlayMesh_, material, deepColour);
}

void OceanSurface::LateUpdate() {
  if (!built_) Build();
  UpdateMeshes();
}

void OceanSurface::MakeMeshes(const Ocean& sea, MeshLibrary& meshes) {
  static const char* const kNames[] = {"ocean:tile_fine", "ocean:tile_mid", "ocean:tile_coarse", "ocean:tile_far"};
  const int cells = GridCells(sea);
  const int split = PieceSplit(cells);
  split_ = split;
  const int pieceCells = cells / split;
  // Fine, half, coarse and far sampling; a level that would repeat the one before is left
  // out (its distance with it).
  const int wanted[kLevels] = {1, pieceCells % 2 == 0 ? 2 : 1, CoarseStride(pieceCells, kCoarseCells),
                               CoarseStride(pieceCells, kFarCells)};
  const float beyond[kLevels] = {0, fineDistance, midDistance, farDistance};
  int strides[kLevels] = {1, 1, 1, 1};
  float distances[kLevels] = {0, 0, 0, 0};  // where each level starts
  const char* names[kLevels] = {kNames[0], kNames[0], kNames[0], kNames[0]};
  levelCount_ = 1;
  for (int l = 1; l < kLevels; ++l)
    if (wanted[l] > strides[levelCount_ - 1]) {
      strides[levelCount_] = wanted[l];
      distances[levelCount_] = beyond[l];
      names[levelCount_++] = kNames[l];
    }
  const float highest = GridHighest(sea);
  pieces_.assign(static_cast<size_t>(split * split), Piece{});
  for (size_t p = 0; p < pieces_.size(); ++p) {
    Piece& piece = pieces_[p];
    piece.i0 = static_cast<int>(p) % split * pieceCells;
    piece.k0 = static_cast<int>(p) / split * pieceCells;
    piece.cells = pieceCells;
    for (int l = 0; l < levelCount_; ++l) {
      piece.strides[l] = strides[l];
      piece.levels[l] = meshes.Add(
          PieceMesh(sea, piece.i0, piece.k0, pieceCells, strides[l], highest, deepColour, crestColour), names[l]);
    }
    for (int l = 0; l + 1 < levelCount_; ++l) meshes.SetLod(piece.levels[l], piece.levels[l + 1], distances[l + 1]);
  }
  meshTime_ = sea.sampledTime();
}

void OceanSurface::UpdateMeshes() {
  Renderer* renderer = ActiveRenderer();
  Ocean* sea = ocean();
  if (!renderer || !sea || !built_ || sea->sampledTime() == meshTime_) return;
  MeshLibrary& meshes = renderer->meshes();
  // Only what the cameras drew last frame follows the waves every frame, with the levels
  // either side of it (where a piece goes when the camera moves). The rest is refreshed
  // one mesh a frame in turn, so a piece coming into view is at most a moment behind.
  const int total = static_cast<int>(pieces_.size()) * levelCount_;
  const int inTurn = total > 0 ? static_cast<int>(turn_++ % static_cast<unsigned>(total)) : 0;
  const float highest = GridHighest(*sea);
  for (size_t p = 0; p < pieces_.size(); ++p) {
    const Piece& piece = pieces_[p];
    for (int l = 0; l < levelCount_; ++l) {
      bool wanted = static_cast<int>(p) * levelCount_ + l == inTurn;
      for (int near = std::max(l - 1, 0); near <= std::min(l + 1, levelCount_ - 1) && !wanted; ++near)
        wanted = meshes.DrawnLastFrame(piece.levels[near]);
      if (wanted)
        meshes.Update(piece.levels[l], PieceMesh(*sea, piece.i0, piece.k0, piece.cells, piece.strides[l], highest,
                                                 deepColour, crestColour));
    }
  }
  meshTime_ = sea->sampledTime();
}

void OceanSurface::OnDestroy() {
  Renderer* renderer = ActiveRenderer();
  if (!renderer) return;
  for (const Piece& piece : pieces_)
    for (int l = 0; l < levelCount_; ++l) renderer->meshes().Remove(piece.levels[l]);
  if (underlayMesh_.valid()) renderer->meshes().Remove(underlayMesh_);
}

}  // namespace sky
