// Everything one frame draws, as plain data: the scene layer fills a RenderFrame each
// frame and hands it to Renderer::Render. Nothing in it is kept past that call.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/mat4.h"
#include "engine/render/camera_view.h"
#include "engine/render/lights.h"
#include "engine/render/material.h"
#include "engine/render/resource_libraries.h"

namespace sky {

class ParticleSystem;

// One mesh drawn once. Items with the same mesh and material are drawn together
// (instanced), however many there are.
struct DrawItem {
  MeshHandle mesh;
  MaterialHandle material;          // empty: plain white lit
  Mat4 world;                       // model -> world
  Colour tint = Colour::white();    // multiplies the material colour for this item only
  uint32_t layer = 0;               // 0..31, tested against each camera's cullingMask
};

// One point of a camera-facing ribbon (a line or a trail).
struct RibbonPoint {
  Vec3 position;                    // metres, world space
  float width = 0.1f;               // metres
  Colour colour = Colour::white();
};

struct RibbonStrip {
  std::vector<RibbonPoint> points;  // two or more; fewer draws nothing
  BlendMode blend = BlendMode::AlphaBlend;
  uint32_t layer = 0;
};

struct ParticleDraw {
  const ParticleSystem* system = nullptr;  // must outlive the Render call
  uint32_t layer = 0;
};

// A render target shown on the screen after every camera (a minimap in a corner).
struct TargetBlit {
  RenderTargetHandle target;
  ViewportRect screenRect;          // 0..1 of the screen, from the bottom left
};

// A box that is solid all through (a building's body): cameras skip what stands wholly
// behind it.
struct Occluder {
  Mat4 world;                       // model -> world
  Aabb box;                         // model space
  uint32_t layer = 0;               // occludes only for cameras that draw this layer
};

struct RenderFrame {
  std::vector<CameraView> cameras;  // drawn in rising depth order; none draws nothing
  SunLight sun;
  std::vector<PointLight> lamps;
  FogSettings fog;
  std::vector<DrawItem> items;
  std::vector<Occluder> occluders;
  std::vector<ParticleDraw> particles;
  std::vector<RibbonStrip> ribbons;
  std::vector<TargetBlit> blits;
};

}  // namespace sky
