// Comparisons shared by the math tests: vectors and rotations within a tolerance, and
// angles compared on the circle (359.99 is next to 0).
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sky::test {

inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  if (Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                       << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                       << expected.z << ")";
}

// Same rotation (q and -q are the same turn), within `degrees`. The angle comes from the
// difference rotation's axis part, which stays precise for tiny angles.
inline ::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected, float degrees = 0.01f) {
  Quat r = expected.inverse() * actual;
  float angle = 2.0f * std::atan2(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), std::fabs(r.w)) * kRad2Deg;
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees: (" << actual.x << ", "
                                       << actual.y << ", " << actual.z << ", " << actual.w << ") vs (" << expected.x
                                       << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

// Euler triples compared angle by angle on the circle.
inline ::testing::AssertionResult SameAngles(Vec3 actual, Vec3 expected, float degrees = 0.01f) {
  float dx = std::fabs(DeltaAngle(actual.x, expected.x)), dy = std::fabs(DeltaAngle(actual.y, expected.y)),
        dz = std::fabs(DeltaAngle(actual.z, expected.z));
  if (dx <= degrees && dy <= degrees && dz <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "angles (" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ") are not (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << ")";
}

}  // namespace sky::test
