// Flat shapes the city is planned with: axis-aligned rectangles on the ground (x, z) and
// cutting holes out of them. Plain maths, any thread.
#pragma once

#include <vector>

#include "engine/math/vec.h"

namespace sky::content::city {

// A rectangle of ground, world x0..x1 by z0..z1, metres.
struct Rect {
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;

  static Rect Around(Vec2 centre, Vec2 size) {
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.x + size.x * 0.5f, centre.y + size.y * 0.5f};
  }
  float width() const { return x1 - x0; }
  float depth() const { return z1 - z0; }
  Vec2 centre() const { return {(x0 + x1) * 0.5f, (z0 + z1) * 0.5f}; }
  Vec2 size() const { return {x1 - x0, z1 - z0}; }
  bool empty() const { return !(x1 > x0 && z1 > z0); }
  bool Contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
  bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
  Rect Inflated(float m) const { return {x0 - m, z0 - m, x1 + m, z1 + m}; }
  Rect Intersection(const Rect& o) const;
};

// `area` with every hole cut out, as non-overlapping rectangles (rows of cells between the
// holes' edges, merged along x). Holes may reach past the area.
std::vector<Rect> Subtract(const Rect& area, const std::vector<Rect>& holes);

// The biggest of the pieces of `lot` on the four sides of `hole` (the lot itself when they
// do not meet).
Rect LargestPieceBeside(const Rect& lot, const Rect& hole);

}  // namespace sky::content::city
