// Vector helpers: normalising with the zero cut-off, stepping and turning towards a
// target (landing exactly), and the critically damped follower the camera rides on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/vec.h"
#include "tests/engine/math/math_expect.h"

namespace sky {
namespace {

using test::Near;

TEST(Normalize, UnitLengthOrZeroForTinyVectors) {
  EXPECT_TRUE(Near(Vec3{3, 0, 4}.normalized(), {0.6f, 0, 0.8f}, 1e-6f));
  EXPECT_EQ(Vec3(1e-6f, 0, 0).normalized(), Vec3::zero());
  EXPECT_EQ(Vec3(5e-6f, -5e-6f, 5e-6f).normalized(), Vec3::zero());
  EXPECT_EQ(Vec3(1e-30f, 0, 0).normalized(), Vec3::zero());
  EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
  EXPECT_NEAR(Vec3(2e-5f, 0, 0).normalized().x, 1.0f, 1e-6f);
  EXPECT_EQ(Vec2(1e-6f, 0).normalized(), Vec2());
  EXPECT_NEAR(Vec2(0, -7).normalized().y, -1.0f, 1e-6f);
  // A stick pushed past the edge is pulled back to length 1, inside it untouched.
  EXPECT_NEAR(Vec2(3, 4).clampedLength(1).magnitude(), 1.0f, 1e-6f);
  EXPECT_EQ(Vec2(0.3f, 0.4f).clampedLength(1), Vec2(0.3f, 0.4f));
}

TEST(MoveTowards, StepsByAtMostTheDeltaAndLandsExactly) {
  Vec3 target{0.1f, 0.7f, 0.3f};
  Vec3 p{5, -3, 2};
  Vec3 next = MoveTowards(p, target, 0.25f);
  EXPECT_NEAR(Distance(p, next), 0.25f, 1e-5f);
  int steps = 0;
  while (!(p == target) && steps < 1000) {
    p = MoveTowards(p, target, 0.25f);
    ++steps;
  }
  EXPECT_EQ(p, target);
  EXPECT_EQ((p - target).sqrMagnitude(), 0.0f);
  EXPECT_EQ(MoveTowards(target, target, 0.0f), target);

  float x = 0.3f;
  for (int i = 0; i < 20 && x != 1.7f; ++i) x = MoveTowards(x, 1.7f, 0.1f);
  EXPECT_EQ(x, 1.7f);
  EXPECT_EQ(MoveTowards(5.0f, -2.0f, 3.0f), 2.0f);
}

TEST(RotateTowards, KeepsLengthWithZeroMagnitudeDeltaAndTurnsAtMostTheAngle) {
  Vec3 current{2, 0, 0}, target{0, 0, 5};
  Vec3 r = RotateTowards(current, target, 0.1f, 0.0f);
  EXPECT_NEAR(r.magnitude(), 2.0f, 1e-5f);
  EXPECT_NEAR(Angle(current, r) * kDeg2Rad, 0.1f, 1e-4f);
  EXPECT_NEAR(Angle(r, target) * kDeg2Rad, kPi / 2 - 0.1f, 1e-4f);
  // Turning happens in the plane of the two directions.
  EXPECT_NEAR(r.y, 0.0f, 1e-6f);
  EXPECT_GT(r.z, 0.0f);

  // Length moves by at most its delta.
  Vec3 grown = RotateTowards(current, target, 0.1f, 0.5f);
  EXPECT_NEAR(grown.magnitude(), 2.5f, 1e-5f);

  // Opposite directions still turn, by the step.
  Vec3 flip = RotateTowards(Vec3{1, 0, 0}, Vec3{-1, 0, 0}, 0.5f, 0.0f);
  EXPECT_NEAR(Angle(Vec3{1, 0, 0}, flip) * kDeg2Rad, 0.5f, 1e-4f);
  EXPECT_NEAR(flip.magnitude(), 1.0f, 1e-5f);
}

TEST(RotateTowards, LandsExactlyOnTheTarget) {
  Vec3 target = Vec3{0.1f, 0.7f, 0.3f} * 3.0f;
  Vec3 v{-1, 0.2f, 0.5f};
  int steps = 0;
  while (!(v == target) && steps < 1000) {
    v = RotateTowards(v, target, 0.05f, 0.05f);
    ++steps;
  }
  EXPECT_EQ(v, target) << "stopped at (" << v.x << ", " << v.y << ", " << v.z << ")";
  // With zero magnitude change it lands on the target direction at its own length.
  Vec3 w = RotateTowards(Vec3{0, 0, 2}, Vec3{0, 0.1f, 0.9f}, 1.0f, 0.0f);
  EXPECT_TRUE(Near(w, Vec3{0, 0.1f, 0.9f}.normalized() * 2.0f, 1e-5f));
}

TEST(SmoothDamp, FollowsACriticallyDampedCurveWithoutOvershoot) {
  const float smoothTime = 0.3f, dt = 1.0f / 60.0f;
  float x = 0, v = 0;
  float previous = 0;
  for (int i = 1; i <= 240; ++i) {
    x = SmoothDamp(x, 10.0f, v, smoothTime, dt);
    EXPECT_GE(x, previous) << "step " << i;
    EXPECT_LE(x, 10.0f) << "step " << i;
    previous = x;
    if (i == 18) {
      // Critically damped from rest, omega = 2 / smoothTime: x(t) = 1 - (1 + wt) e^-wt.
      float wt = 2.0f / smoothTime * (i * dt);
      EXPECT_NEAR(x / 10.0f, 1.0f - (1.0f + wt) * std::exp(-wt), 0.01f);
    }
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  EXPECT_NEAR(v, 0.0f, 1e-2f);

  // Moving away at speed, it comes back without overshooting.
  x = 0;
  v = -20;
  float lowest = 0;
  for (int i = 0; i < 300; ++i) {
    x = SmoothDamp(x, 1.0f, v, smoothTime, dt);
    lowest = std::fmin(lowest, x);
    EXPECT_LE(x, 1.0f);
  }
  EXPECT_LT(lowest, -0.5f);
  EXPECT_NEAR(x, 1.0f, 1e-3f);

  // A zero step leaves it where it is.
  float still = 3, sv = 1;
  EXPECT_EQ(SmoothDamp(still, 9.0f, sv, smoothTime, 0.0f), 3.0f);

  Vec3 p{}, pv{};
  for (int i = 0; i < 240; ++i) p = SmoothDamp(p, Vec3{4, -2, 8}, pv, smoothTime, dt);
  EXPECT_TRUE(Near(p, {4, -2, 8}, 2e-3f));
}

TEST(VectorHelpers, LerpClampsAndAngleIsInDegrees) {
  EXPECT_EQ(Lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 0.5f), Vec3(1, 2, 3));
  EXPECT_EQ(Lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 3.0f), Vec3(2, 4, 6));
  EXPECT_EQ(Lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, -1.0f), Vec3(0, 0, 0));
  EXPECT_NEAR(Angle(Vec3::forward(), Vec3::right()), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(Vec3::forward(), Vec3{0, 0, -3}), 180.0f, 1e-3f);
  EXPECT_EQ(Angle(Vec3::zero(), Vec3::right()), 0.0f);
  // The basis LookRotation builds on: up x forward is right.
  EXPECT_EQ(Cross(Vec3::up(), Vec3::forward()), Vec3::right());
}

}  // namespace
}  // namespace sky
