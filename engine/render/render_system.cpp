/*
 * Turns the running scene components into one RenderFrame per render stage and hands it to the
 * renderer. Emitters and trails are advanced first, in the effects stage, so the render stage
 * gathers their finished state. Gathering then runs cameras, lights, items, outlines and effects,
 * all into the one reused frame, and also records each camera's view volume for later visibility
 * queries. Outline hulls and materials are cached here as handles into the current renderer's
 * libraries, so the caches are dropped whenever the renderer changes.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/outline_hull.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_component.h"
#include "engine/scene/game_object.h"

namespace sky {

RenderSystem* RenderSystem::active_ = nullptr;

namespace {
constexpr int kFallbackWidth = 1280, kFallbackHeight = 720;
}  // namespace

RenderSystem::RenderSystem(Renderer* renderer) : renderer_(renderer) { active_ = this; }

RenderSystem::~RenderSystem() {
  ForgetRendererResources();
  // A newer system may have taken over already; it must stay active when an older one is
  // destroyed.
  if (active_ == this) active_ = nullptr;
}

// Setting the same renderer again keeps the outline caches. A real switch drops them before the
// pointer changes, because their handles mean nothing in another renderer's libraries, and lets
// the missing-renderer warning be logged once more.
void RenderSystem::SetRenderer(Renderer* renderer) {
  if (renderer == renderer_) return;
  ForgetRendererResources();
  renderer_ = renderer;
  warnedNoRenderer_ = false;
}

void RenderSystem::ForgetRendererResources() {
  // The old renderer may be gone already, so its libraries are not touched.
  hulls_.clear();
  outlineMaterials_.clear();
  frame_ = {};
  // With no view volumes left, SeenLastFrame answers false until the next OnRender.
  seenBy_.clear();
}

int RenderSystem::screenWidth() const { return renderer_ ? renderer_->screenWidth() : kFallbackWidth; }
int RenderSystem::screenHeight() const { return renderer_ ? renderer_->screenHeight() : kFallbackHeight; }

PixelRect RenderSystem::TargetSize(RenderTargetHandle target) const {
  if (!target.valid()) return {0, 0, screenWidth(), screenHeight()};
  // A target without a renderer measures 0 x 0, a size OnRender skips when it records view
  // volumes.
  return renderer_ ? renderer_->TargetSize(target) : PixelRect{};
}

// ---------------------------------------------------------------- the frame

void RenderSystem::OnEffects(float deltaTime) {
  float rateScale = renderer_ ? renderer_->quality().particleScale : 1.0f;
  for (ParticleEmitter* e : ParticleEmitter::all()) e->Simulate(deltaTime, rateScale);
  for (TrailRendererComponent* t : TrailRendererComponent::all()) t->Follow(deltaTime);
}

void RenderSystem::OnRender() {
  if (!renderer_) {
    if (!warnedNoRenderer_) log::Warning("render system has no renderer; nothing is drawn");
    warnedNoRenderer_ = true;
    return;
  }
  // Counted before gathering, so the first drawn frame is 1 and GatherItems can take 0 to mean
  // "leave no marks".
  ++frameNumber_;
  frame_.cameras.clear();
  frame_.lamps.clear();
  frame_.items.clear();
  frame_.occluders.clear();
  frame_.particles.clear();
  frame_.ribbons.clear();
  frame_.blits.clear();
  seenBy_.clear();
  GatherCameras(frame_);
  if (frame_.cameras.empty()) {
    // Nothing to look through: the screen shows only the sky.
    CameraView sky;
    sky.sky = RenderSettings::sky;
    // An empty mask matches no layer. This path also leaves seenBy_ empty, so nothing counts as
    // seen.
    sky.cullingMask = 0;
    frame_.cameras.push_back(sky);
    GatherLights(frame_);
  } else {
    GatherLights(frame_);
    GatherItems(frame_, frameNumber_);
    GatherOutlines(frame_);
    GatherEffects(frame_);
    frame_.blits = blits;
    // What each camera saw, for MeshRenderer::isVisible.
    for (const CameraView& c : frame_.cameras) {
      PixelRect size = TargetSize(c.target);
      if (size.width <= 0 || size.height <= 0) continue;
      CameraView culled = c;
      // The quality scale may pull the far plane onto or past the near one; the floor keeps them
      // 1% apart. With near 10, far 20 and scale 0.5, far would be 10 and becomes 10.1.
      culled.farClip = std::max(c.farClip * renderer_->quality().drawDistanceScale, c.nearClip * 1.01f);
      seenBy_.push_back({Frustum::FromViewProjection(ViewProjection(culled, size.width, size.height)), c.cullingMask});
    }
  }
  renderer_->Render(frame_);
  if (stats_) {
    stats_->SetDrawCalls(static_cast<int>(renderer_->stats().drawCalls));
    stats_->SetTriangles(renderer_->stats().triangles);
  }
}

void RenderSystem::OnSceneUnloading() {
  // The frame's particle systems belong to objects about to go.
  frame_.particles.clear();
}

void RenderSystem::GatherCameras(RenderFrame& frame) {
  for (const Camera* c : Camera::allCameras()) frame.cameras.push_back(c->view());
  // Stable, so cameras of equal depth keep their order in Camera::allCameras().
  std::stable_sort(frame.cameras.begin(), frame.cameras.end(),
                   [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
}

void RenderSystem::GatherLights(RenderFrame& frame) {
  bool haveSun = false;
  for (const Light* l : Light::all()) {
    if (l->type == LightType::Directional) {
      // The first directional light in the list is the sun; further ones are ignored.
      if (!haveSun) frame.sun = l->ToSun();
      haveSun = true;
    } else {
      frame.lamps.push_back(l->ToLamp());
    }
  }
  if (!haveSun) {
    // OnRender does not clear the sun, so without this last frame's sun would go on shining.
    frame.sun = SunLight{};
    frame.sun.intensity = 0;
  }
  // Set after the sun is chosen, so the ambient colours replace whatever ToSun() filled in.
  frame.sun.ambientSky = RenderSettings::ambientSky;
  frame.sun.ambientGround = RenderSettings::ambientGround;
  frame.fog = RenderSettings::fog;
}

void RenderSystem::GatherItems(RenderFrame& frame, uint64_t frameNumber) {
  frame.items.reserve(MeshRenderer::all().size());
  for (MeshRenderer* r : MeshRenderer::all()) {
    if (!r->mesh.valid()) continue;
    if (frameNumber) {
      r->drawnInFrame_ = frameNumber;
      // The index this renderer's item is about to get: the third one with a valid mesh stores 2.
      // It holds for the whole frame because outlines are appended after these items.
      r->drawnItem_ = static_cast<uint32_t>(frame.items.size());
    }
    frame.items.push_back({r->mesh, r->materialHandle, r->localToWorld(), r->tint, r->layer()});
    if (!r->occluderBox.empty()) frame.occluders.push_back({frame.items.back().world, r->occluderBox, r->layer()});
  }
}

void RenderSystem::GatherOutlines(RenderFrame& frame) {
  for (Outline* o : Outline::all()) {
    if (!o->isOn()) continue;
    MaterialHandle material = OutlineMaterialFor(o->width);
    if (!material.valid()) continue;
    for (MeshRenderer* r : o->gameObject().GetComponentsInChildren<MeshRenderer>()) {
      // The search through the children can return renderers that are switched off, which would
      // otherwise get an outline with no mesh inside.
      if (!r->isActiveAndEnabled() || !r->mesh.valid()) continue;
      MeshHandle hull = OutlineHullFor(r->mesh);
      // The hull takes the renderer's own placement and layer, so a camera that masks out the mesh
      // masks out its outline too.
      if (hull.valid()) frame.items.push_back({hull, material, r->localToWorld(), o->colour(), r->layer()});
    }
  }
}

void RenderSystem::GatherEffects(RenderFrame& frame) {
  for (const ParticleEmitter* e : ParticleEmitter::all()) {
    int layer = e->gameObject().layer();
    // A negative layer becomes 32, one past the last valid layer. The frame only borrows the
    // system's address.
    if (e->particleCount() > 0) frame.particles.push_back({&e->system(), layer >= 0 ? static_cast<uint32_t>(layer) : 32u});
  }
  for (const LineRendererComponent* l : LineRendererComponent::all()) frame.ribbons.push_back(l->ToStrip());
  for (const TrailRendererComponent* t : TrailRendererComponent::all()) {
    RibbonStrip s = t->ToStrip();
    if (s.points.size() >= 2) frame.ribbons.push_back(std::move(s));
  }
}

bool RenderSystem::SeenLastFrame(const Aabb& box, uint32_t layer) const {
  // Shifting a 32-bit mask by 32 or more is undefined, so such layers are turned away before the
  // test below.
  if (box.empty() || layer >= 32) return false;
  for (const SeenBy& s : seenBy_)
    if (((s.cullingMask >> layer) & 1u) && s.frustum.Intersects(box)) return true;
  return false;
}

// ---------------------------------------------------------------- outlines

MeshHandle RenderSystem::OutlineHullFor(MeshHandle mesh) {
  if (!renderer_) return {};
  MeshLibrary& meshes = renderer_->meshes();
  const MeshLibrary::Entry* source = meshes.Get(mesh);
  // Keyed by slot alone, so the entry also stores the full source handle to tell when the slot has
  // passed to another mesh.
  auto it = hulls_.find(mesh.index);
  if (!source) {
    if (it != hulls_.end()) {
      meshes.Remove(it->second.hull);
      hulls_.erase(it);
    }
    return {};
  }
  if (it != hulls_.end() && it->second.source == mesh && meshes.Get(it->second.hull)) {
    if (it->second.sourceVersion != source->version) {
      // Updating in place keeps the hull's handle the same for callers.
      meshes.Update(it->second.hull, MakeOutlineHull(source->data));
      it->second.sourceVersion = source->version;
    }
    return it->second.hull;
  }
  // New, or the slot now holds another mesh.
  if (it != hulls_.end()) meshes.Remove(it->second.hull);
  MeshData hullData = MakeOutlineHull(source->data);
  std::string name = source->name + " outline";
  uint32_t version = source->version;  // read before Add: it may move the entries
  MeshHandle hull = meshes.Add(std::move(hullData), std::move(name));
  hulls_[mesh.index] = {mesh, hull, version};
  return hull;
}

MaterialHandle RenderSystem::OutlineMaterialFor(float width) {
  if (!renderer_) return {};
  // Written this way round to catch NaN as well as negatives; a NaN width would match no cached
  // entry and add a new material on every call.
  if (!(width > 0)) width = 0;
  for (auto& [w, handle] : outlineMaterials_)
    if (std::fabs(w - width) < 1e-6f && renderer_->materials().Get(handle)) return handle;
  Material m;
  m.name = "outline";
  m.shader = ShaderPath::Unlit;
  // Only the far side of the swollen hull is drawn, so it shows as a rim around the mesh instead
  // of covering it.
  m.cullFrontFaces = true;
  m.normalOffset = width;
  MaterialHandle handle = renderer_->materials().Add(std::move(m));
  outlineMaterials_.emplace_back(width, handle);
  return handle;
}

Material* GetMaterial(MaterialHandle handle) {
  RenderSystem* rs = RenderSystem::active();
  if (!rs || !rs->renderer()) return nullptr;
  return rs->renderer()->materials().Get(handle);
}

}  // namespace sky
