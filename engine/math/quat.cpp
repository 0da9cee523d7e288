#include "engine/math/quat.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace sky {

Quat Quat::Euler(float pitchDeg, float yawDeg, float rollDeg) {
  float hp = pitchDeg * kDeg2Rad * 0.5f, hy = yawDeg * kDeg2Rad * 0.5f, hr = rollDeg * kDeg2Rad * 0.5f;
  const float sp = std::sin(hp), cp = std::cos(hp), sy = std::sin(hy), cy = std::cos(hy);
  const float sr = std::sin(hr), cr = std::cos(hr);
  // yaw * pitch * roll multiplied out.
  return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
          cy * cp * cr + sy * sp * sr};
}

Quat Quat::AngleAxis(float angleDeg, Vec3 axis) {
  Vec3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  float h = angleDeg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {

// Quaternion of the rotation matrix whose columns are the basis vectors.
Quat FromBasis(Vec3 right, Vec3 up, Vec3 fwd) {
  float m00 = right.x, m01 = up.x, m02 = fwd.x;
  float m10 = right.y, m11 = up.y, m12 = fwd.y;
  float m20 = right.z, m21 = up.z, m22 = fwd.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vec3 r = Cross(up, f);
  // Looking straight along `up` leaves the roll open: take the shortest turn from the
  // identity's forward, which is the limit of looking ever closer to vertical (no flip).
  if (r.sqrMagnitude() < 1e-10f) return FromToRotation(Vec3::forward(), f);
  r = r.normalized();
  Vec3 u = Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  float d = Clamp(Dot(a, b), -1.0f, 1.0f);
  if (d > 0.999999f) return identity();
  if (d < -0.999999f) {
    Vec3 axis = Cross(Vec3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Cross(Vec3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Cross(a, b);
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Vec3 Quat::eulerAngles() const {
  // Matrix entries of yaw * pitch * roll; see Euler() for the order. Pitch comes from
  // atan2 of its sine and cosine (asin loses precision near +-90 degrees).
  float r12 = 2.0f * (y * z - w * x);
  float r02 = 2.0f * (x * z + w * y);
  float r22 = 1.0f - 2.0f * (x * x + y * y);
  float sinPitch = -r12;
  float cosPitch = std::sqrt(r02 * r02 + r22 * r22);
  float pitch = std::atan2(sinPitch, cosPitch);
  float yaw, roll;
  if (cosPitch < 5e-4f) {
    // Looking straight up or down: yaw and roll turn about the same axis; roll folds into yaw.
    float r00 = 1.0f - 2.0f * (y * y + z * z);
    float r20 = 2.0f * (x * z - w * y);
    yaw = std::atan2(-r20, r00);
    roll = 0.0f;
  } else {
    float r10 = 2.0f * (x * y + w * z);
    float r11 = 1.0f - 2.0f * (x * x + z * z);
    yaw = std::atan2(r02, r22);
    roll = std::atan2(r10, r11);
  }
  return {Repeat(pitch * kRad2Deg, 360.0f), Repeat(yaw * kRad2Deg, 360.0f), Repeat(roll * kRad2Deg, 360.0f)};
}

float Quat::eulerYaw() const {
  const float r02 = 2.0f * (x * z + w * y);
  const float r22 = 1.0f - 2.0f * (x * x + y * y);
  // Near straight up or down the yaw takes the roll in: the full read knows how.
  if (std::sqrt(r02 * r02 + r22 * r22) < 5e-4f) return eulerAngles().y;
  const float yaw = std::atan2(r02, r22) * kRad2Deg;  // -180..180
  return yaw < 0 ? yaw + 360.0f : yaw;
}

Quat Quat::normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return identity();
  return {x / len, y / len, z / len, w / len};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w,
          w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
  // v + 2w(q x v) + 2 q x (q x v)
  Vec3 q{x, y, z};
  Vec3 t = Cross(q, v) * 2.0f;
  return v + t * w + Cross(q, t);
}

float Angle(const Quat& a, const Quat& b) {
  float d = std::fabs(Dot(a, b));
  if (d > 1.0f) d = 1.0f;
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat bb = b;
  float d = Dot(a, b);
  if (d < 0.0f) {
    d = -d;
    bb = {-b.x, -b.y, -b.z, -b.w};
  }
  if (d > 0.9995f) return Lerp(a, bb, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb, a.w * wa + bb.w * wb}.normalized();
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  return Quat{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
              a.w + (b.w * sign - a.w) * t}
      .normalized();
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f || angle <= maxDegreesDelta) return to;
  return Slerp(from, to, maxDegreesDelta / angle);
}

}  // namespace sky
