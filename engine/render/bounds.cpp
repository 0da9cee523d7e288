/*
 * Grows, transforms and measures axis-aligned boxes and intersects them with rays. An empty box
 * has inverted limits, so the first point encapsulated becomes both corners; the other operations
 * test for emptiness first so those huge limits never enter their arithmetic.
 */
#include "engine/render/bounds.h"

#include <algorithm>
#include <cmath>

namespace sky {

void Aabb::Encapsulate(Vec3 p) {
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Aabb::Encapsulate(const Aabb& b) {
  // Adding an empty box's corners as points would stretch this box to 1e30 both ways.
  if (b.empty()) return;
  Encapsulate(b.min);
  Encapsulate(b.max);
}

Aabb Aabb::Transformed(const Mat4& m) const {
  if (empty()) return *this;
  // Centre and extents through the absolute matrix: exact for boxes, no corner loop.
  Vec3 c = m.MultiplyPoint3x4(centre());
  Vec3 e = size() * 0.5f;
  // Matrix elements are column first, then row. A quarter turn about z takes half extents (1, 2,
  // 3) to (2, 1, 3).
  Vec3 ext{std::fabs(m.m[0][0]) * e.x + std::fabs(m.m[1][0]) * e.y + std::fabs(m.m[2][0]) * e.z,
           std::fabs(m.m[0][1]) * e.x + std::fabs(m.m[1][1]) * e.y + std::fabs(m.m[2][1]) * e.z,
           std::fabs(m.m[0][2]) * e.x + std::fabs(m.m[1][2]) * e.y + std::fabs(m.m[2][2]) * e.z};
  return {c - ext, c + ext};
}

float Aabb::DistanceTo(Vec3 p) const {
  if (empty()) return 1e30f;
  // Only the side p lies beyond gives a positive term: for limits 0 to 2 and p.x = 5, max(-5, 0,
  // 3) is 3.
  float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
  float dy = std::max({min.y - p.y, 0.0f, p.y - max.y});
  float dz = std::max({min.z - p.z, 0.0f, p.z - max.z});
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool Intersects(const Ray& ray, const Aabb& box, float* distance) {
  if (box.empty()) return false;
  // Slabs: the ray is inside the box between the latest entry and the earliest exit.
  float enter = 0.0f, exit = 1e30f;
  const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float lo[3] = {box.min.x, box.min.y, box.min.z};
  const float hi[3] = {box.max.x, box.max.y, box.max.z};
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this slab cannot cross its faces, so only its origin decides, and the
    // division is avoided.
    if (std::fabs(d[axis]) < 1e-12f) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - o[axis]) / d[axis];
    float t1 = (hi[axis] - o[axis]) / d[axis];
    // A negative direction meets the high face first: from 5 along -1, limits 0 to 2 give 5 and 3,
    // swapped to 3 and 5.
    if (t0 > t1) std::swap(t0, t1);
    // Starting from 0 makes a box behind the origin fail, as its exit is negative.
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  if (distance) *distance = enter;
  return true;
}

}  // namespace sky
