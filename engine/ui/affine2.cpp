/*
 * Inverts the linear part by swapping and negating its terms over the determinant, then chooses
 * the translation that sends t back to the origin.
 */
#include "engine/ui/affine2.h"

#include <cmath>

namespace sky {

Affine2 Affine2::inverse() const {
  const float det = determinant();
  if (std::fabs(det) < 1e-12f) return {{0, 0}, {0, 0}, {1e30f, 1e30f}};
  const float inv = 1.0f / det;
  Affine2 r;
  r.ex = {ey.y * inv, -ex.y * inv};
  r.ey = {-ey.x * inv, ex.x * inv};
  r.t = {-(r.ex.x * t.x + r.ey.x * t.y), -(r.ex.y * t.x + r.ey.y * t.y)};
  return r;
}

// The determinant is an area ratio: scales 4 and 1 average to 2.
float Affine2::averageScale() const { return std::sqrt(std::fabs(determinant())); }

}  // namespace sky
