// Axis-aligned rectangles of the interface: position of the corner with the smallest
// coordinates plus width and height, in whatever unit the caller states (overlay calls use
// screen pixels, y down from the top left).
#pragma once

#include "engine/math/vec.h"

namespace sky {

struct Rect {
  float x = 0, y = 0;           // corner with the smallest coordinates
  float width = 0, height = 0;  // never negative for rectangles the UI makes

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included on the low side, excluded on the high side.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace sky
