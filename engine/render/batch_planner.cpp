#include "engine/render/batch_planner.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/mathf.h"
#include "engine/render/camera_math.h"

namespace sky {
namespace {

struct Candidate {
  uint32_t item;
  MeshHandle mesh;  // the item's mesh or the far one its distance chose
  uint32_t meshIndex;
  uint32_t materialIndex;
  int queue;
  bool transparent;
  float distanceSq;  // to the camera, for blended ordering
  uint64_t cell;     // 0 where no lamp reaches; else kLampReached and the ground cell
  bool lampLit;
  Aabb bounds;
};

constexpr uint64_t kLampReached = uint64_t{1} << 32;

uint32_t CellOf(Vec3 p, float size) {
  if (size <= 0) return 0;
  auto axis = [size](float v) {
    return static_cast<uint32_t>(static_cast<int32_t>(std::floor(v / size)) + 32768) & 0xffffu;
  };
  return axis(p.x) << 16 | axis(p.z);
}

// How far an item's look is from the camera for choosing its level of detail: metres as
// a 60 degree camera would see it, with the item at its model's size. A zoomed-in camera
// (narrower view) and a scaled-up copy both read as nearer.
struct LodMeasure {
  Vec3 eye;
  bool orthographic;
  float lensScale;    // tan(fov / 2) / tan(30 degrees)
  float orthoDistance;  // what an orthographic view counts as, whatever the item's place
};

LodMeasure MeasureFor(const CameraView& camera) {
  const float kTan30 = std::tan(30.0f * kDeg2Rad);
  const float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
  return {camera.position, camera.orthographic, std::tan(fov * 0.5f * kDeg2Rad) / kTan30,
          std::max(camera.orthographicSize, 0.0f) / kTan30};
}

// The radius of the model's box once placed by `world`, over the model's own radius.
float SizeScale(const Aabb& model, const Mat4& world) {
  if (model.empty()) return 1.0f;
  const Vec3 h = model.size() * 0.5f;
  const float modelRadius = h.magnitude();
  if (!(modelRadius > 0)) return 1.0f;
  float worldRadius = 0;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      worldRadius = std::max(worldRadius, world.MultiplyVector({sx * h.x, sy * h.y, h.z}).magnitude());
  return std::max(worldRadius / modelRadius, 1e-6f);
}

// The mesh to draw for an item whose model is `start`, whose world box centre is `centre`:
// along the far-mesh chain while the item reads as further than each step's distance. An
// empty handle means "not drawn"; a removed far mesh ends the walk on the nearer mesh.
MeshHandle ChooseLod(const MeshLibrary& meshes, MeshHandle start, const MeshLibrary::Entry& entry, const Mat4& world,
                     Vec3 centre, const LodMeasure& measure, float distanceScale, float pictureScale) {
  if (!(entry.lodDistance > 0)) return start;
  const float seen = measure.orthographic ? measure.orthoDistance
                                          : (centre - measure.eye).magnitude() * measure.lensScale;
  const float distance = seen / SizeScale(entry.bounds, world);
  MeshHandle chosen = start;
  const MeshLibrary::Entry* at = &entry;
  for (int step = 0; step < MeshLibrary::kMaxLodSteps && at->lodDistance > 0; ++step) {
    if (distance <= at->lodDistance * distanceScale * (at->lodFollowsPicture ? pictureScale : 1.0f)) break;
    if (!at->lodMesh.valid()) return {};
    const MeshLibrary::Entry* next = meshes.Get(at->lodMesh);
    if (!next) break;
    chosen = at->lodMesh;
    at = next;
  }
  return chosen;
}

// Draws the frame's occluders in view of `camera` into `buffer`, the ones that look largest
// first and only so many (a few big ones near the camera hide nearly everything a hundred
// small ones would); false when none is drawn.
bool DrawOccluders(const RenderFrame& frame, const CameraView& camera, const Mat4& viewProjection, const Frustum& frustum,
                   OcclusionBuffer& buffer) {
  constexpr size_t kMostOccluders = 128;
  constexpr float kLeastAngularSize = 0.02f;  // radius over distance: about a 4.5 degree wide box
  if (frame.occluders.empty()) return false;
  struct Pick {
    float size;
    const Occluder* occluder;
  };
  std::vector<Pick> picks;
  for (const Occluder& o : frame.occluders) {
    if (o.layer >= 32 || !((camera.cullingMask >> o.layer) & 1u)) continue;
    const Aabb box = o.box.Transformed(o.world);
    if (!frustum.Intersects(box)) continue;
    const float size = box.size().magnitude() * 0.5f / std::max(box.DistanceTo(camera.position), camera.nearClip);
    if (size >= kLeastAngularSize) picks.push_back({size, &o});
  }
  if (picks.size() > kMostOccluders) {
    std::nth_element(picks.begin(), picks.begin() + kMostOccluders, picks.end(),
                     [](const Pick& a, const Pick& b) { return a.size > b.size; });
    picks.resize(kMostOccluders);
  }
  buffer.Begin(viewProjection, camera.nearClip, camera.position);
  for (const Pick& p : picks) buffer.AddOccluder(p.occluder->world, p.occluder->box);
  return buffer.occluders() > 0;
}

}  // namespace

void OcclusionThrottle::Report(bool used, const RenderPlan& plan) {
  if (!used) {
    if (rest_ > 0) --rest_;
    return;
  }
  if (plan.itemsHidden * 20 < plan.itemsVisible + plan.itemsHidden) rest_ = kRestFrames;
}

bool AnyLampReaches(const std::vector<PointLight>& lamps, const Aabb& box) {
  for (const PointLight& l : lamps)
    if (l.enabled && l.intensity > 0 && l.range > 0 && box.DistanceTo(l.position) < l.range) return true;
  return false;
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
  const Mat4 viewProjection = ViewProjection(culled, width, height);
  Frustum frustum = Frustum::FromViewProjection(viewProjection);
  const LodMeasure measure = MeasureFor(camera);
  const float lodScale = std::max(options.drawDistanceScale * options.lodDistanceScale, 0.0f);
  const float pictureScale = static_cast<float>(std::max(height, 1)) / kLodPictureHeight;
  // Pixels per metre of size per metre of distance (perspective), or per metre (orthographic).
  const float pixelScale = camera.orthographic
                               ? static_cast<float>(height) / std::max(2.0f * camera.orthographicSize, 1e-6f)
                               : static_cast<float>(height) /
                                     (2.0f * std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad));
  const bool occlusion = options.occlusionCulling && !camera.orthographic &&
                         DrawOccluders(frame, camera, viewProjection, frustum, plan.occlusion);

  // Kept between plans, so a frame's planning allocates nothing once it has run.
  thread_local std::vector<Candidate> list;
  list.clear();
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
    if (options.leastPixelSize > 0) {
      const float across = box.size().magnitude() * pixelScale;
      const float pixels = camera.orthographic ? across : across / std::max(box.DistanceTo(camera.position), camera.nearClip);
      if (pixels < options.leastPixelSize) {
        plan.itemsCulled++;
        continue;
      }
    }
    const MeshHandle chosen = ChooseLod(meshes, item.mesh, *mesh, item.world, box.centre(), measure, lodScale, pictureScale);
    if (!(chosen == item.mesh)) {
      mesh = meshes.Get(chosen);
      if (!mesh || mesh->data.indices.empty()) {
        plan.itemsCulled++;
        continue;
      }
      box = mesh->bounds.Transformed(item.world);
    }
    if (occlusion && plan.occlusion.IsHidden(box)) {
      plan.itemsCulled++;
      plan.itemsHidden++;
      continue;
    }
    const Material* mat = materials.Get(item.material);
    bool transparent = (mat && mat->transparent()) || item.tint.a < 1.0f;
    int queue = mat ? mat->renderQueue : kQueueGeometry;
    if (transparent && queue < kQueueTransparent) queue = kQueueTransparent;
    float distanceSq = (box.centre() - camera.position).sqrMagnitude();
    if (!(distanceSq >= 0)) distanceSq = 0;  // a broken placement must not break the sort
    const bool lampLit = !frame.lamps.empty() && AnyLampReaches(frame.lamps, box);
    const uint64_t cell = lampLit ? kLampReached | CellOf(box.centre(), options.lampCellSize) : 0;
    list.push_back({i, chosen, chosen.index, mat ? item.material.index : 0u, queue, transparent, distanceSq, cell,
                    lampLit, box});
  }
  plan.itemsVisible = static_cast<uint32_t>(list.size());

  // Ties keep the items' order (the item index decides last).
  std::sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent && a.distanceSq != b.distanceSq) return a.distanceSq > b.distanceSq;
    if (a.transparent) return a.item < b.item;
    if (a.materialIndex != b.materialIndex) return a.materialIndex < b.materialIndex;
    if (a.meshIndex != b.meshIndex) return a.meshIndex < b.meshIndex;
    if (a.cell != b.cell) return a.cell < b.cell;
    return a.item < b.item;
  });

  plan.instances.reserve(list.size());
  uint64_t lastCell = 0;
  for (const Candidate& c : list) {
    const DrawItem& item = frame.items[c.item];
    bool extend = false;
    if (!plan.batches.empty()) {
      const DrawBatch& last = plan.batches.back();
      extend = last.mesh == c.mesh && last.material.index == c.materialIndex && last.transparent == c.transparent &&
               last.instanceCount < options.maxInstancesPerBatch && last.lampLit == c.lampLit &&
               (c.transparent || lastCell == c.cell);
    }
    lastCell = c.cell;
    if (!extend) {
      DrawBatch b;
      b.mesh = c.mesh;
      b.material = c.materialIndex ? item.material : MaterialHandle{};
      b.firstInstance = static_cast<uint32_t>(plan.instances.size());
      b.transparent = c.transparent;
      b.lampLit = c.lampLit;
      plan.batches.push_back(b);
    }
    if (!extend) meshes.MarkDrawn(c.mesh);
    DrawBatch& b = plan.batches.back();
    b.instanceCount++;
    b.bounds.Encapsulate(c.bounds);
    b.triangles += meshes.Get(c.mesh)->data.triangleCount();
    InstanceData inst;
    std::memcpy(inst.world, item.world.data(), sizeof inst.world);
    inst.tint = item.tint;
    plan.instances.push_back(inst);
  }
}

}  // namespace sky
