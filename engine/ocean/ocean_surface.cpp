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
constexpr int kCoarseCells = 12;

Renderer* ActiveRenderer() {
  RenderSystem* render = RenderSystem::active();
  return render ? render->renderer() : nullptr;
}

// The grid stride of the coarse tiles: the largest step that divides the grid and leaves
// at least kCoarseCells cells.
int CoarseStride(int cells) {
  for (int stride = std::max(1, cells / kCoarseCells); stride > 1; --stride)
    if (cells % stride == 0) return stride;
  return 1;
}

// One tile of surface from the ocean's grid, sampled every `stride` grid points.
MeshData TileMesh(const Ocean& ocean, int stride, Colour deep, Colour crest) {
  const int cells = static_cast<int>(std::lround(std::sqrt(static_cast<double>(ocean.gridHeights().size()))));
  MeshData mesh;
  if (cells <= 0) return mesh;
  const int n = cells / stride;
  const float step = ocean.tileSize / static_cast<float>(cells);
  const auto& h = ocean.gridHeights();
  const auto& d = ocean.gridDisplacements();
  auto at = [cells](int i, int k) {
    i = ((i % cells) + cells) % cells;
    k = ((k % cells) + cells) % cells;
    return static_cast<size_t>(k) * static_cast<size_t>(cells) + static_cast<size_t>(i);
  };
  float highest = 0.01f;
  for (float v : h) highest = std::max(highest, std::abs(v));
  mesh.vertices.reserve(static_cast<size_t>((n + 1) * (n + 1)));
  for (int k = 0; k <= n; ++k)
    for (int i = 0; i <= n; ++i) {
      const int gi = i * stride, gk = k * stride;
      const size_t s = at(gi, gk);
      const Vec2 move = d[s] * ocean.choppy_scale;
      const Vec3 p{static_cast<float>(gi) * step + move.x, h[s], static_cast<float>(gk) * step + move.y};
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
  const int cells = std::clamp(sea->gridCells, 4, 256);
  fineMesh_ = meshes.Add(TileMesh(*sea, 1, deepColour, crestColour), "ocean:tile_fine");
  coarseMesh_ = meshes.Add(TileMesh(*sea, CoarseStride(cells), deepColour, crestColour), "ocean:tile_coarse");
  meshTime_ = sea->sampledTime();

  // Tiles start on whole tiles of world space, so the waves line up with the queries.
  const float tile = sea->tileSize;
  const Vec2 start{std::floor(areaMin.x / tile) * tile, std::floor(areaMin.y / tile) * tile};
  const int columns = std::max(0, static_cast<int>(std::ceil((areaMax.x - start.x) / tile)));
  const int rows = std::max(0, static_cast<int>(std::ceil((areaMax.y - start.y) / tile)));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const float x0 = start.x + static_cast<float>(c) * tile, z0 = start.y + static_cast<float>(r) * tile;
      const bool detail = x0 < detailMax.x && x0 + tile > detailMin.x && z0 < detailMax.y && z0 + tile > detailMin.y;
      GameObject& piece = scene().CreateObject("OceanTile", &transform());
      piece.setLayer(gameObject().layer());
      piece.transform().setPosition({x0, sea->seaLevel, z0});
      piece.AddComponent<MeshRenderer>(detail ? fineMesh_ : coarseMesh_, material);
      tiles_.emplace_back(&piece);
      if (detail) ++detailTiles_;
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

void OceanSurface::UpdateMeshes() {
  Renderer* renderer = ActiveRenderer();
  Ocean* sea = ocean();
  if (!renderer || !sea || !built_ || sea->sampledTime() == meshTime_) return;
  const int cells = std::clamp(sea->gridCells, 4, 256);
  renderer->meshes().Update(fineMesh_, TileMesh(*sea, 1, deepColour, crestColour));
  renderer->meshes().Update(coarseMesh_, TileMesh(*sea, CoarseStride(cells), deepColour, crestColour));
  meshTime_ = sea->sampledTime();
}

void OceanSurface::OnDestroy() {
  Renderer* renderer = ActiveRenderer();
  if (!renderer) return;
  for (MeshHandle h : {fineMesh_, coarseMesh_, underlayMesh_})
    if (h.valid()) renderer->meshes().Remove(h);
}

}  // namespace sky
