/*
 * Builds the visible part of a filled image in the unit square: a rectangle for the straight
 * fills, and for the radial one a fan from the centre along the square's edge.
 */
#include "engine/ui/image_fill.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace sky {

namespace {

constexpr float kTwoPi = 2 * kPi;

// Where a ray from the square's centre at `angle` (radians, 0 along +x, counter-clockwise)
// leaves the unit square.
Vec2 EdgePoint(float angle) {
  // The nearer of the vertical and horizontal sides wins. A ray parallel to one pair gets 1e9 for
  // it instead of a division by zero: angle 0 gives t 0.5 and the point (1, 0.5).
  const float dx = std::cos(angle), dy = std::sin(angle);
  const float tx = std::fabs(dx) > 1e-6f ? 0.5f / std::fabs(dx) : 1e9f;
  const float ty = std::fabs(dy) > 1e-6f ? 0.5f / std::fabs(dy) : 1e9f;
  const float t = std::min(tx, ty);
  return {0.5f + dx * t, 0.5f + dy * t};
}

float Wrap(float a) {
  a = std::fmod(a, kTwoPi);
  // fmod keeps the sign, so -pi/2 becomes 3pi/2.
  return a < 0 ? a + kTwoPi : a;
}

std::vector<Vec2> Radial(int origin, float amount, bool clockwise) {
  static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
  const float start = kStart[Clamp(origin, 0, 3)];
  // Origin 0 with amount 0.25 clockwise sweeps from the bottom to the left: centre, (0.5, 0),
  // corner (0, 0), (0, 0.5).
  const float sweep = amount * kTwoPi;
  const float dir = clockwise ? -1.0f : 1.0f;
  std::vector<Vec2> poly{{0.5f, 0.5f}, EdgePoint(start)};
  // Square corners passed on the way, in sweep order.
  std::vector<float> passed;
  for (float corner : {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4}) {
    const float offset = Wrap(dir * (corner - start));
    // A corner right at the end of the sweep is left out, since the end point added last already
    // covers it.
    if (offset > 1e-6f && offset < sweep - 1e-6f) passed.push_back(offset);
  }
  std::sort(passed.begin(), passed.end());
  for (float offset : passed) poly.push_back(EdgePoint(start + dir * offset));
  poly.push_back(EdgePoint(start + dir * sweep));
  return poly;
}

}  // namespace

std::vector<std::vector<Vec2>> FillPolygons(FillMethod method, int origin, float amount, bool clockwise) {
  amount = Clamp01(amount);
  if (amount <= 0) return {};
  switch (method) {
    case FillMethod::Horizontal: {
      // Amount 0.25 from origin 1 spans x 0.75 to 1.
      const float x0 = origin == 1 ? 1 - amount : 0, x1 = origin == 1 ? 1 : amount;
      return {{{x0, 0}, {x0, 1}, {x1, 1}, {x1, 0}}};
    }
    case FillMethod::Vertical: {
      const float y0 = origin == 1 ? 1 - amount : 0, y1 = origin == 1 ? 1 : amount;
      return {{{0, y0}, {0, y1}, {1, y1}, {1, y0}}};
    }
    case FillMethod::Radial360:
      if (amount >= 1) return {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
      return {Radial(origin, amount, clockwise)};
  }
  return {};
}

}  // namespace sky
