// The part of an image a fill amount shows (health bars, gauges, round timers), as
// polygons in the unit square (0, 0 bottom left; 1, 1 top right). Each polygon is
// star-shaped around its first vertex, so it can be drawn as a fan.
#pragma once

#include <vector>

#include "engine/math/vec.h"

namespace sky {

enum class FillMethod {
  Horizontal,  // origin 0 left, 1 right
  Vertical,    // origin 0 bottom, 1 top
  Radial360,   // origin 0 bottom, 1 right, 2 top, 3 left; sweeps around the centre
};

// `amount` is clamped to 0..1; an empty result draws nothing.
std::vector<std::vector<Vec2>> FillPolygons(FillMethod method, int origin, float amount, bool clockwise);

}  // namespace sky
