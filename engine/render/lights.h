// The lights and fog of a frame: one sun with sky/ground ambient, lamps, distance fog.
// Plain data filled by the scene each frame.
#pragma once

#include "engine/math/colour.h"
#include "engine/math/vec.h"

namespace sky {

struct SunLight {
  Vec3 direction{0.35f, -0.8f, 0.45f};   // the way the light travels (need not be unit)
  Colour colour{1.0f, 0.96f, 0.88f};
  float intensity = 0.85f;               // 0 switches the sun off
  Colour ambientSky{0.46f, 0.52f, 0.62f};    // ambient on up-facing surfaces
  Colour ambientGround{0.30f, 0.28f, 0.26f}; // ambient on down-facing surfaces
};

struct PointLight {
  Vec3 position;                  // metres, world space
  Colour colour = Colour::white();
  float intensity = 1.0f;         // multiplies colour; 0 is off
  float range = 10.0f;            // metres; no light past it
  bool enabled = true;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogSettings {
  bool enabled = false;
  FogMode mode = FogMode::Linear;
  Colour colour{0.78f, 0.85f, 0.92f};
  float start = 30.0f;    // metres (Linear)
  float end = 300.0f;     // metres (Linear): full fog
  float density = 0.01f;  // per metre (the exponential modes)
};

}  // namespace sky
