#include "engine/render/batch_planner.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/camera_math.h"

namespace sky {
namespace {

struct Candidate {
  uint32_t item;
  uint32_t meshIndex;
  uint32_t materialIndex;
  int queue;
  bool transparent;
  float distanceSq;  // to the camera, for blended ordering
  uint32_t cell;     // ground cell for lamp-local batches (0 when not splitting)
  Aabb bounds;
};

uint32_t CellOf(Vec3 p, float size) {
  if (size <= 0) return 0;
  auto axis = [size](float v) {
    return static_cast<uint32_t>(static_cast<int32_t>(std::floor(v / size)) + 32768) & 0xffffu;
  };
  return axis(p.x) << 16 | axis(p.z);
}

}  // namespace

float LampCellSize(const RenderFrame& frame, int maxLampsPerDraw) {
  size_t lit = 0;
  for (const PointLight& l : frame.lamps) lit += l.enabled && l.intensity > 0 ? 1 : 0;
  return lit > static_cast<size_t>(maxLampsPerDraw > 0 ? maxLampsPerDraw : 0) ? 48.0f : 0.0f;
}

Aabb WorldBounds(const MeshLibrary& meshes, const DrawItem& item) {
  const MeshLibrary::Entry* mesh = meshes.Get(item.mesh);
  return mesh ? mesh->bounds.Transformed(item.world) : Aabb{};
}

void PlanCamera(const RenderFrame& frame, const CameraView& camera, int width, int height, const MeshLibrary& meshes,
                const MaterialLibrary& materials, const PlanOptions& options, RenderPlan& plan) {
  plan.clear();
  CameraView culled = camera;
  culled.farClip = std::max(camera.farClip * options.drawDistanceScale, camera.nearClip * 1.01f);
  Frustum frustum = Frustum::FromViewProjection(ViewProjection(culled, width, height));

  std::vector<Candidate> list;
  list.reserve(frame.items.size());
  for (uint32_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& item = frame.items[i];
    const MeshLibrary::Entry* mesh = meshes.Get(item.mesh);
    bool layerShown = item.layer < 32 && ((camera.cullingMask >> item.layer) & 1u);
    if (!mesh || mesh->data.indices.empty() || !layerShown) {
      plan.itemsCulled++;
      continue;
    }
    Aabb box = mesh->bounds.Transformed(item.world);
    if (!frustum.Intersects(box)) {
      plan.itemsCulled++;
      continue;
    }
    const Material* mat = materials.Get(item.material);
    bool transparent = (mat && mat->transparent()) || item.tint.a < 1.0f;
    int queue = mat ? mat->renderQueue : kQueueGeometry;
    if (transparent && queue < kQueueTransparent) queue = kQueueTransparent;
    list.push_back({i, item.mesh.index, mat ? item.material.index : 0u, queue, transparent,
                    (box.centre() - camera.position).sqrMagnitude(), CellOf(box.centre(), options.lampCellSize), box});
  }
  plan.itemsVisible = static_cast<uint32_t>(list.size());

  std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) return a.distanceSq > b.distanceSq;
    if (a.materialIndex != b.materialIndex) return a.materialIndex < b.materialIndex;
    if (a.meshIndex != b.meshIndex) return a.meshIndex < b.meshIndex;
    return a.cell < b.cell;
  });

  plan.instances.reserve(list.size());
  uint32_t lastCell = 0;
  for (const Candidate& c : list) {
    const DrawItem& item = frame.items[c.item];
    bool extend = false;
    if (!plan.batches.empty()) {
      const DrawBatch& last = plan.batches.back();
      extend = last.mesh == item.mesh && last.material.index == c.materialIndex && last.transparent == c.transparent &&
               last.instanceCount < options.maxInstancesPerBatch && (c.transparent || lastCell == c.cell);
    }
    lastCell = c.cell;
    if (!extend) {
      DrawBatch b;
      b.mesh = item.mesh;
      b.material = c.materialIndex ? item.material : MaterialHandle{};
      b.firstInstance = static_cast<uint32_t>(plan.instances.size());
      b.transparent = c.transparent;
      plan.batches.push_back(b);
    }
    DrawBatch& b = plan.batches.back();
    b.instanceCount++;
    b.bounds.Encapsulate(c.bounds);
    b.triangles += meshes.Get(item.mesh)->data.triangleCount();
    InstanceData inst;
    std::memcpy(inst.world, item.world.data(), sizeof inst.world);
    inst.tint = item.tint;
    plan.instances.push_back(inst);
  }
}

}  // namespace sky
