// Rotations as unit quaternions. Euler triples are (x pitch, y yaw, z roll) in degrees,
// applied roll first, then pitch, then yaw (q = yaw * pitch * roll); read back in 0..360,
// pitch in 0..90 or 270..360.
#pragma once

#include "engine/math/vec.h"

namespace sky {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  static Quat Euler(float pitchDeg, float yawDeg, float rollDeg);
  static Quat Euler(Vec3 eulerDeg) { return Euler(eulerDeg.x, eulerDeg.y, eulerDeg.z); }
  static Quat AngleAxis(float angleDeg, Vec3 axis);
  // Rotation whose forward (z) is `forward` and whose up is as close to `up` as it can be.
  // A zero forward gives identity.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
  static Quat FromToRotation(Vec3 from, Vec3 to);

  Vec3 eulerAngles() const;
  // eulerAngles().y alone (one arc tangent instead of three).
  float eulerYaw() const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;

  Quat operator*(const Quat& o) const;
  Vec3 operator*(Vec3 v) const;
  constexpr bool operator==(const Quat&) const = default;
};

constexpr float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Angle between two rotations, degrees.
float Angle(const Quat& a, const Quat& b);
// Spherical interpolation along the short arc, t clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Normalised linear interpolation along the short arc, t clamped to 0..1.
Quat Lerp(const Quat& a, const Quat& b, float t);
// Turns `from` towards `to` by at most `maxDegreesDelta`; lands exactly on `to`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta);

}  // namespace sky
