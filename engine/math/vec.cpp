/*
 * Holds the vector operations that need a root, a branch or a clamp. Very short vectors are
 * special cases, because dividing by their length would give huge or undefined results.
 * RotateTowards handles direction and length separately and falls back on MoveTowards when either
 * input has no usable direction. Results depend on the arguments alone; SmoothDamp also updates
 * the caller's velocity.
 */
#include "engine/math/vec.h"

#include <algorithm>

#include "engine/math/mathf.h"

namespace sky {

namespace {
constexpr float kNormalizeEpsilon = 1e-5f;
}

Vec2 Vec2::normalized() const {
  float len = magnitude();
  return len > kNormalizeEpsilon ? *this / len : Vec2{};
}

Vec2 Vec2::clampedLength(float maxLength) const {
  float sq = sqrMagnitude();
  // Comparing squares spares short vectors the root. For example, (3, 4) with limit 2 has 25 > 4
  // and becomes (1.2, 1.6).
  if (sq > maxLength * maxLength) return normalized() * maxLength;
  return *this;
}

Vec3 Vec3::normalized() const {
  float len = magnitude();
  return len > kNormalizeEpsilon ? *this / len : Vec3{};
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  return a + (b - a) * t;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  Vec3 delta = target - current;
  float dist = delta.magnitude();
  // The zero test matters for a negative step, where the first test fails at distance 0 and the
  // division below would give NaN.
  if (dist <= maxDistanceDelta || dist == 0.0f) return target;
  return current + delta / dist * maxDistanceDelta;
}

float Angle(Vec3 from, Vec3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  float c = Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
  float curLen = current.magnitude();
  float tgtLen = target.magnitude();
  if (curLen < 1e-6f || tgtLen < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);

  Vec3 from = current / curLen;
  Vec3 to = target / tgtLen;
  float newLen = MoveTowards(curLen, tgtLen, maxMagnitudeDelta);
  float angle = std::acos(Clamp(Dot(from, to), -1.0f, 1.0f));
  if (angle <= maxRadiansDelta) {
    // Arrived in direction and length: the target itself, not a rounded rebuild of it.
    if (newLen == tgtLen) return target;
    return to * newLen;
  }

  // Turn in the plane of the two directions; pick any perpendicular axis when they oppose.
  Vec3 axis = Cross(from, to);
  // Opposite directions have no cross product to turn about. Up serves unless `from` is nearly
  // vertical, when that product would vanish too.
  if (axis.sqrMagnitude() < 1e-12f) {
    axis = Cross(from, std::abs(from.y) < 0.99f ? Vec3::up() : Vec3::right());
  }
  axis = axis.normalized();
  // Perpendicular to `from`, on the side of `to`: from (0, 0, 1) towards (1, 0, 0), axis is (0, 1,
  // 0) and ortho (1, 0, 0).
  Vec3 ortho = Cross(axis, from);
  Vec3 dir = from * std::cos(maxRadiansDelta) + ortho * std::sin(maxRadiansDelta);
  return dir.normalized() * newLen;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

}  // namespace sky
