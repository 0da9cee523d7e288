// A 2-D affine map (linear part plus translation) used to place widgets: each widget's
// local rectangle space maps to its parent's and, through the chain, to screen pixels.
#pragma once

#include "engine/math/vec.h"

namespace sky {

struct Affine2 {
  Vec2 ex{1, 0};  // image of the local x axis
  Vec2 ey{0, 1};  // image of the local y axis
  Vec2 t{0, 0};   // image of the local origin

  static Affine2 Translation(Vec2 offset) { return {{1, 0}, {0, 1}, offset}; }
  static Affine2 Scaling(Vec2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }

  Vec2 Apply(Vec2 p) const { return {ex.x * p.x + ey.x * p.y + t.x, ex.y * p.x + ey.y * p.y + t.y}; }
  Vec2 ApplyVector(Vec2 v) const { return {ex.x * v.x + ey.x * v.y, ex.y * v.x + ey.y * v.y}; }
  // This map after `inner`: (A * B)(p) = A(B(p)).
  Affine2 operator*(const Affine2& inner) const { return {ApplyVector(inner.ex), ApplyVector(inner.ey), Apply(inner.t)}; }
  float determinant() const { return ex.x * ey.y - ey.x * ex.y; }
  // The inverse map; a degenerate map (zero scale) inverts to a map sending everything to
  // a point far away, so hit tests against it fail.
  Affine2 inverse() const;
  // How much the map stretches lengths on average (for choosing a glyph raster size).
  float averageScale() const;
};

}  // namespace sky
