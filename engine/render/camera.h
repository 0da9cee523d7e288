// A camera component: the lens, the part of the screen (or a render target) it covers and
// how that part is cleared; its placement is its object's. Every enabled camera on an
// active object draws each frame, in rising depth order, so showing and hiding camera
// objects switches views and several can draw at once (a minimap into a target).
// Screen points are pixels, y up from the bottom left, on the renderer's screen (or the
// camera's target). Main thread only.
//
// Subclasses that override OnEnable or OnDisable call the base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/render/bounds.h"
#include "engine/render/camera_view.h"
#include "engine/render/scene_registry.h"
#include "engine/scene/component.h"

namespace sky {

// The tag that makes a camera the main one.
inline constexpr const char* kMainCameraTag = "MainCamera";

class Camera : public Component {
 public:
  ~Camera() override;

  float fieldOfView = 60.0f;          // vertical, degrees
  float nearClip = 0.3f;              // metres
  float farClip = 1000.0f;            // metres
  bool orthographic = false;
  float orthographicSize = 5.0f;      // half the view height, metres (orthographic only)
  ViewportRect viewport;              // 0..1 of the screen or target, from the bottom left
  float depth = 0;                    // cameras draw in rising depth order
  ClearMode clear = ClearMode::SkyGradient;
  Colour clearColour = Colour::black();   // SolidColour
  std::optional<SkyGradient> sky;     // SkyGradient; empty: RenderSettings::sky
  uint32_t cullingMask = 0xffffffffu; // layers drawn
  RenderTargetHandle targetTexture;   // empty: the screen
  // World metres added to the drawn placement only, never to the transform: a camera shake
  // trembles the view while whatever places the camera keeps its own position.
  Vec3 viewOffset;

  // The first enabled camera (in the order they were enabled) on an active object tagged
  // "MainCamera"; nullptr when there is none.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras() { return Registry().members(); }

  // This frame's view of the renderer: placement from the transform (plus viewOffset), the
  // lens above.
  CameraView view() const;
  // Size of the screen (or target) this camera draws on, pixels; 1280 x 720 without a
  // render system.
  int targetWidth() const;
  int targetHeight() const;
  // The viewport's size in pixels and its width / height.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // x, y in pixels (y up from the bottom left); z metres in front of the camera (negative
  // behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // x, y in 0..1 of the viewport; z as above.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  // From the near plane through a screen point (pixels, y up).
  Ray ScreenPointToRay(Vec2 screenPoint) const;
  // Whether a world box is at least partly inside the view volume (near to far clip).
  bool IsVisible(const Aabb& worldBox) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  static ComponentRegistry<Camera>& Registry();
  size_t slot_ = ComponentRegistry<Camera>::kNoSlot;
};

}  // namespace sky
