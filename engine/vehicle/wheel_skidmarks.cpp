/*
 * Turns one wheel's contacts into quads in a shared pool and keeps one scene object showing them.
 * Update passes the contact to Feed, which adds a quad once the sliding wheel has travelled far
 * enough, then calls Draw, which uploads the mesh if the pool's version has changed. Each
 * component holds its own strip edge, while the pool and its drawing state are statics shared by
 * every emitter, so Draw runs once per updating wheel.
 */
#include "engine/vehicle/wheel_skidmarks.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/vehicle/wheel_collider.h"
#include "engine/vehicle/wheel_hit.h"

namespace sky {

namespace {

constexpr const char* kMaterialName = "vehicle:skidmarks";
constexpr const char* kMeshName = "vehicle:skidmarks";

// What the pool is drawn with: the mesh and the object showing it, in one renderer.
struct PoolDrawing {
  Renderer* renderer = nullptr;
  MeshHandle mesh;
  Ref<GameObject> object;
  uint32_t drawnVersion = 0;
  bool madeObject = false;  // an object was made (so an empty Ref means it is gone)
};

PoolDrawing& Drawing() {
  static PoolDrawing d;
  return d;
}

MaterialHandle MarkMaterial(Renderer& renderer) {
  MaterialHandle handle = renderer.materials().Find(kMaterialName);
  if (handle.valid()) return handle;
  Material m;
  m.name = kMaterialName;
  m.shader = ShaderPath::Unlit;
  m.blend = BlendMode::AlphaBlend;
  m.doubleSided = true;
  return renderer.materials().Add(m);
}

float Positive(float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; }

}  // namespace

SkidmarkPool& WheelSkidmarks::pool() {
  static SkidmarkPool p;
  return p;
}

void WheelSkidmarks::Draw() {
  RenderSystem* render = RenderSystem::active();
  Renderer* renderer = render ? render->renderer() : nullptr;
  Scene* scene = Scene::active();
  if (!renderer || !scene) return;
  PoolDrawing& d = Drawing();
  SkidmarkPool& marks = pool();
  // The object showing the marks went with its scene: the marks were that scene's.
  if (!d.object && d.madeObject) marks.Clear();
  // A mesh handle belongs to one renderer, so a new renderer, or one without the mesh, gets a
  // fresh upload and a surviving object is pointed at it.
  if (d.renderer != renderer || !renderer->meshes().Get(d.mesh)) {
    d.renderer = renderer;
    d.mesh = renderer->meshes().Add(marks.mesh(), kMeshName);
    d.drawnVersion = marks.version();
    if (d.object)
      if (auto* shown = d.object->GetComponent<MeshRenderer>()) shown->mesh = d.mesh;
  } else if (d.drawnVersion != marks.version()) {
    renderer->meshes().Update(d.mesh, marks.mesh());
    d.drawnVersion = marks.version();
  }
  // Remade in the same call that cleared the marks, so the Ref is set again and the next Draw does
  // not clear them.
  if (!d.object) {
    GameObject& o = scene->CreateObject("Skidmarks");
    o.AddComponent<MeshRenderer>(d.mesh, MarkMaterial(*renderer));
    d.object = &o;
    d.madeObject = true;
  }
}

void WheelSkidmarks::Feed(const WheelHit* hit) {
  const float threshold = Positive(slipThreshold, 2.0f);
  const float slip = hit ? std::max(std::fabs(hit->forwardSlip), std::fabs(hit->sidewaysSlip)) : 0.0f;
  // Negated so that a NaN slip ends the strip too.
  if (!hit || !(slip > threshold)) {
    marking_ = false;
    return;
  }
  // The strip runs along the wheel's travel; its edges lie across the rolling direction.
  const Vec3 centre = hit->point + hit->normal * std::max(lift, 0.0f);
  const Vec3 across = hit->sidewaysDir * (0.5f * Positive(width, 0.25f));
  const Vec3 left = centre - across, right = centre + across;
  // A quad needs two edges, so the first contact only records one.
  if (!marking_) {
    marking_ = true;
    lastLeft_ = left;
    lastRight_ = right;
    lastCentre_ = centre;
    return;
  }
  // The old edge stays until the distance is covered: at 0.3 m, steps of 0.2 m give one 0.4 m quad
  // on the second step.
  if (Distance(centre, lastCentre_) < Positive(segmentLength, 0.3f)) return;
  const float full = std::max(Positive(fullSlip, 8.0f), threshold);
  // With the defaults a slip of 5 gives (5 - 2) / 6 = 0.5, so opacity 0.4; the 1e-3 avoids
  // dividing by 0 when full equals threshold.
  const float strength = std::clamp((slip - threshold) / std::max(full - threshold, 1e-3f), 0.15f, 1.0f);
  pool().Add(lastLeft_, lastRight_, left, right, hit->normal, strength * std::clamp(maxOpacity, 0.0f, 1.0f));
  lastLeft_ = left;
  lastRight_ = right;
  lastCentre_ = centre;
}

void WheelSkidmarks::Update() {
  WheelCollider* wheel = GetComponent<WheelCollider>();
  WheelHit hit;
  const bool grounded = wheel && wheel->isActiveAndEnabled() && wheel->GetGroundHit(hit);
  Feed(grounded ? &hit : nullptr);
  Draw();
}

// Without this, the first slide after re-enabling could join up with the old edge.
void WheelSkidmarks::OnDisable() { marking_ = false; }

}  // namespace sky
