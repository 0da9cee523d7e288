// Process-wide look of every scene: distance fog, the ambient light from the sky and the
// ground, and the sky gradient cameras clear to unless they carry their own. Plain static
// state the content sets at scene build; scene loads leave it as it is. Main thread only.
#pragma once

#include "engine/math/colour.h"
#include "engine/render/camera_view.h"
#include "engine/render/lights.h"

namespace sky {

struct RenderSettings {
  static inline FogSettings fog;                          // off by default
  static inline Colour ambientSky = SunLight{}.ambientSky;        // ambient on up-facing surfaces
  static inline Colour ambientGround = SunLight{}.ambientGround;  // ambient on down-facing surfaces
  static inline SkyGradient sky;                          // what SkyGradient cameras clear to

  // Back to the defaults above (tests, the start of a run).
  static void Reset() {
    fog = {};
    ambientSky = SunLight{}.ambientSky;
    ambientGround = SunLight{}.ambientGround;
    sky = {};
  }
};

}  // namespace sky
