// Linear RGBA colours, components 0..1.
#pragma once

namespace sky {

// An RGBA colour whose arithmetic works on each component, alpha included, without clamping, so
// sums and products can leave 0..1. A default colour is opaque white.
struct Colour {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Colour() = default;
  constexpr Colour(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Colour white() { return {1, 1, 1, 1}; }
  static constexpr Colour black() { return {0, 0, 0, 1}; }
  static constexpr Colour red() { return {1, 0, 0, 1}; }
  static constexpr Colour green() { return {0, 1, 0, 1}; }
  static constexpr Colour clear() { return {0, 0, 0, 0}; }

  constexpr Colour operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Colour operator+(Colour o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Colour&) const = default;
};

// Clamping t keeps the result between the ends: black to white at 0.25 gives 0.25 grey, at 2 plain
// white.
constexpr Colour Lerp(Colour a, Colour b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace sky
