// 4x4 matrices for placements and cameras, column-major (m[column][row]) as OpenGL takes them.
#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sky {

struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Mat4 identity() { return {}; }
  // Translation * rotation * scale.
  static Mat4 TRS(Vec3 position, const Quat& rotation, Vec3 scale);
  // Perspective projection for a left-handed view (looking along +z) into OpenGL's
  // clip space; fovYDeg is the vertical field of view.
  static Mat4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;      // with the perspective divide
  Vec3 MultiplyPoint3x4(Vec3 p) const;   // affine part only
  Vec3 MultiplyVector(Vec3 v) const;     // rotation and scale only
  Mat4 inverse() const;
  const float* data() const { return &m[0][0]; }
};

}  // namespace sky
