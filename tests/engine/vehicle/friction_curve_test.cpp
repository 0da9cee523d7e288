// The two-piece grip curve: its fixed points, its shape between them, its unit, and that
// nothing it is given makes it non-finite or negative.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/vehicle/wheel_friction_curve.h"

namespace sky::test {
namespace {

TEST(FrictionCurve, PassesThroughItsPointsAndIsFlatAtThem) {
  const WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(0.4f), 2.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(-0.4f), 2.0f);  // by the slip's size
  EXPECT_FLOAT_EQ(c.Evaluate(0.8f), 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(50.0f), 1.0f);
  // Flat at the extremum: barely lower just either side of it.
  EXPECT_NEAR(c.Evaluate(0.399f), 2.0f, 1e-4f);
  EXPECT_NEAR(c.Evaluate(0.401f), 2.0f, 1e-4f);
  // Rising to the peak, then falling to the asymptote, never beyond either.
  float previous = 0;
  for (float s = 0.01f; s <= 0.4f; s += 0.01f) {
    EXPECT_GT(c.Evaluate(s), previous) << s;
    previous = c.Evaluate(s);
  }
  for (float s = 0.41f; s <= 0.8f; s += 0.01f) {
    EXPECT_LE(c.Evaluate(s), previous) << s;
    EXPECT_GE(c.Evaluate(s), 1.0f) << s;
    previous = c.Evaluate(s);
  }
  EXPECT_FLOAT_EQ(c.Peak(), 2.0f);
}

TEST(FrictionCurve, LargeValuesAreNewtonsSmallOnesCoefficients) {
  EXPECT_TRUE(DefaultForwardFriction().IsCoefficient());
  EXPECT_TRUE(DefaultSidewaysFriction().IsCoefficient());
  const WheelFrictionCurve forces{2, 1, 20, 5000, 1};  // a car tuned in newtons
  EXPECT_FALSE(forces.IsCoefficient());
  EXPECT_FLOAT_EQ(forces.Peak(), 5000);
  EXPECT_FLOAT_EQ(forces.Evaluate(20), 5000);
}

TEST(FrictionCurve, OddFieldsStayFiniteAndNonNegative) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    WheelFrictionCurve curve;
  };
  const Case cases[] = {
      {"zero slips", {0, 1, 0, 0.5f, 1}},
      {"asymptote before extremum", {0.8f, 1, 0.4f, 0.5f, 1}},
      {"NaN everywhere", {nan, nan, nan, nan, nan}},
      {"infinite values", {0.4f, inf, 0.8f, inf, inf}},
      {"huge stiffness", {0.4f, 1, 0.8f, 0.5f, 1e30f}},
      {"negative values", {-0.4f, -1, -0.8f, -0.5f, -1}},
      {"zero stiffness", {0.4f, 1, 0.8f, 0.5f, 0}},
  };
  const float slips[] = {0, 1e-30f, 0.3f, 0.4f, 0.6f, 0.8f, 5, 1e30f, -2, nan, inf, -inf};
  for (const Case& c : cases) {
    for (float s : slips) {
      const float y = c.curve.Evaluate(s);
      EXPECT_TRUE(std::isfinite(y) && y >= 0) << c.what << " at slip " << s << ": " << y;
    }
    EXPECT_TRUE(std::isfinite(c.curve.Peak()) && c.curve.Peak() >= 0) << c.what;
  }
  // A zero slip range steps straight to the extremum and then holds the asymptote.
  const WheelFrictionCurve step{0, 1, 0, 0.5f, 1};
  EXPECT_FLOAT_EQ(step.Evaluate(0.1f), 0.5f);
}

}  // namespace
}  // namespace sky::test
