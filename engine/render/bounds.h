// Axis-aligned boxes and rays for culling, picking and camera maths. Plain values.
#pragma once

#include "engine/math/mat4.h"
#include "engine/math/vec.h"

namespace sky {

// An axis-aligned box, metres. An empty box has min > max.
struct Aabb {
  Vec3 min{1e30f, 1e30f, 1e30f};
  Vec3 max{-1e30f, -1e30f, -1e30f};

  static Aabb FromCentreExtents(Vec3 centre, Vec3 halfSize) { return {centre - halfSize, centre + halfSize}; }
  bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
  Vec3 centre() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  void Encapsulate(Vec3 p);
  void Encapsulate(const Aabb& b);
  // The box around this one after `m` (rotation, scale and translation).
  Aabb Transformed(const Mat4& m) const;
  // Distance from `p` to the nearest point of the box (0 inside).
  float DistanceTo(Vec3 p) const;
};

// A half-line: origin and a unit direction.
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Whether the ray meets the box (starting inside counts, at distance 0); `distance`, when
// given, receives how far along the ray it enters.
bool Intersects(const Ray& ray, const Aabb& box, float* distance = nullptr);

}  // namespace sky
