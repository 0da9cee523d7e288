/*
 * Connects the camera component to the free functions of the camera maths. Each query takes a
 * fresh snapshot with view() or reads the viewport, pairs it with the current target size and
 * passes both on, so a changed field or transform counts from the next call. Enabling and
 * disabling move the camera in and out of a shared registry, which main() searches.
 */
#include "engine/render/camera.h"

#include "engine/render/camera_math.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace sky {

// A function-local static is built on first use, so no static initialisation order across source
// files matters.
ComponentRegistry<Camera>& Camera::Registry() {
  static ComponentRegistry<Camera> registry(true);
  return registry;
}

// Leaving here too keeps a camera destroyed while still registered from staying in the list as a
// dangling pointer.
Camera::~Camera() { Registry().Leave(slot_); }
void Camera::OnEnable() { Registry().Join(this, slot_); }
void Camera::OnDisable() { Registry().Leave(slot_); }

Camera* Camera::main() {
  for (Camera* c : Registry().members())
    if (c->CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

CameraView Camera::view() const {
  CameraView v;
  v.position = transform().position() + viewOffset;
  v.rotation = transform().rotation();
  v.fieldOfView = fieldOfView;
  v.nearClip = nearClip;
  v.farClip = farClip;
  v.orthographic = orthographic;
  v.orthographicSize = orthographicSize;
  v.viewport = viewport;
  v.clear = clear;
  v.clearColour = clearColour;
  // Resolved on each call, so a camera without its own gradient follows later changes to the
  // shared one.
  v.sky = sky ? *sky : RenderSettings::sky;
  v.depth = depth;
  v.cullingMask = cullingMask;
  v.target = targetTexture;
  return v;
}

namespace {
PixelRect TargetOf(const Camera& c) {
  // Asked for each time, since the size depends on which target the camera draws to.
  if (RenderSystem* rs = RenderSystem::active()) return rs->TargetSize(c.targetTexture);
  return {0, 0, 1280, 720};
}
}  // namespace

int Camera::targetWidth() const { return TargetOf(*this).width; }
int Camera::targetHeight() const { return TargetOf(*this).height; }

int Camera::pixelWidth() const {
  PixelRect t = TargetOf(*this);
  return ViewportPixels(viewport, t.width, t.height).width;
}
int Camera::pixelHeight() const {
  PixelRect t = TargetOf(*this);
  return ViewportPixels(viewport, t.width, t.height).height;
}
float Camera::aspect() const {
  PixelRect t = TargetOf(*this);
  PixelRect v = ViewportPixels(viewport, t.width, t.height);
  // ViewportPixels returns at least 1 x 1, so the height is never zero.
  return static_cast<float>(v.width) / static_cast<float>(v.height);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  PixelRect t = TargetOf(*this);
  // The qualifier is needed: the bare name would find this member and hide the free function. The
  // field named sky does not interfere, because lookup before :: ignores variables.
  return sky::WorldToScreenPoint(view(), t.width, t.height, world);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  PixelRect t = TargetOf(*this);
  return sky::WorldToViewportPoint(view(), t.width, t.height, world);
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
  PixelRect t = TargetOf(*this);
  return sky::ScreenPointToRay(view(), t.width, t.height, screenPoint);
}

bool Camera::IsVisible(const Aabb& worldBox) const {
  PixelRect t = TargetOf(*this);
  return sky::IsVisible(view(), t.width, t.height, worldBox);
}

}  // namespace sky
