// A camera as the renderer sees it for one frame: placement, lens, the part of the screen
// (or render target) it covers and how that part is cleared. Plain data; the scene's camera
// component fills one per enabled camera each frame.
#pragma once

#include <cstdint>

#include "engine/math/colour.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sky {

// A render target made by Renderer::CreateRenderTarget (a minimap's texture); the default
// value means the screen.
struct RenderTargetHandle {
  uint32_t index = 0;
  bool valid() const { return index != 0; }
  bool operator==(const RenderTargetHandle&) const = default;
};

// A rectangle in 0..1 units of the screen (or target), from the bottom left.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

// A rectangle in pixels from the bottom left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

enum class ClearMode {
  SkyGradient,  // the sky's three colours by view direction, then depth
  SolidColour,  // clearColour, then depth
  DepthOnly,    // keep colour (an overlay camera drawn over another)
  Nothing,
};

// A vertical gradient seen around the camera: zenith to horizon to nadir.
struct SkyGradient {
  Colour top{0.32f, 0.52f, 0.82f};      // straight up
  Colour horizon{0.78f, 0.85f, 0.92f};  // at eye level
  Colour bottom{0.55f, 0.58f, 0.60f};   // straight down
  float sharpness = 1.6f;               // > 1 keeps the horizon band narrow
};

struct CameraView {
  Vec3 position;                    // metres, world space
  Quat rotation;                    // looks along rotation * +z, up along rotation * +y
  float fieldOfView = 60.0f;        // vertical, degrees
  float nearClip = 0.3f;            // metres
  float farClip = 1000.0f;          // metres
  bool orthographic = false;
  float orthographicSize = 5.0f;    // half the view height, metres (orthographic only)
  ViewportRect viewport;            // part of the screen or target covered
  ClearMode clear = ClearMode::SkyGradient;
  Colour clearColour = Colour::black();
  SkyGradient sky;
  float depth = 0;                  // cameras draw in rising depth order
  uint32_t cullingMask = 0xffffffffu;  // draws items whose layer bit is set
  RenderTargetHandle target;        // empty: the screen
};

}  // namespace sky
