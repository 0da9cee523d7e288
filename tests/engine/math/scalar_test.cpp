// Scalar helpers: angle wrapping, shortest-way angle blends and the half-to-even rounding
// the mission clock shows.
#include <gtest/gtest.h>

#include "engine/math/mathf.h"

namespace sky {
namespace {

TEST(Angles, RepeatWrapsIntoZeroToLength) {
  struct Case {
    float t, length, expected;
  };
  // The last case is the delicate one: 360 - 1e-7 rounds to 360 in float, which would break the r
  // < length bound below, so 0 is expected.
  for (Case c : {Case{370, 360, 10}, Case{-10, 360, 350}, Case{360, 360, 0}, Case{720, 360, 0}, Case{-360, 360, 0},
                 Case{5.5f, 2, 1.5f}, Case{-0.5f, 2, 1.5f}, Case{0, 360, 0}, Case{-1e-7f, 360, 0}}) {
    float r = Repeat(c.t, c.length);
    EXPECT_NEAR(r, c.expected, 1e-4f) << "Repeat(" << c.t << ", " << c.length << ")";
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, c.length);
  }
}

TEST(Angles, DeltaAngleIsTheSignedShortestDifference) {
  struct Case {
    float current, target, expected;
  };
  // Half a turn, 0 to 180, counts as positive; one degree more flips the sign, as 181 - 360 =
  // -179. Whole turns drop out: 45 - 720 = -675, and adding 720 gives 45.
  for (Case c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 90, 90}, Case{90, 0, -90}, Case{0, 180, 180},
                 Case{720, 45, 45}, Case{-30, 30, 60}, Case{0, 181, -179}, Case{5, 5, 0}}) {
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f)
        << "DeltaAngle(" << c.current << ", " << c.target << ")";
  }
}

TEST(Angles, LerpAngleTakesTheShortWayAndClampsT) {
  // The result is not wrapped: 350 + 20 * 0.5 gives 360, not 0.
  EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);  // through 0, not 180
  EXPECT_NEAR(LerpAngle(10, 350, 0.25f), 5.0f, 1e-4f);
  EXPECT_NEAR(LerpAngle(0, 90, 2.0f), 90.0f, 1e-4f);
  EXPECT_NEAR(LerpAngle(0, 90, -1.0f), 0.0f, 1e-4f);
  EXPECT_NEAR(Lerp(2.0f, 4.0f, 1.5f), 4.0f, 1e-6f);
  EXPECT_NEAR(Lerp(2.0f, 4.0f, 0.25f), 2.5f, 1e-6f);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float v, expected;
  };
  // Halves are exact in binary, so plain equality works here. 58.5 goes to 58, where rounding away
  // from zero would give 59.
  for (Case c : {Case{59.5f, 60}, Case{58.5f, 58}, Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0},
                 Case{-1.5f, -2}, Case{2.49f, 2}, Case{2.51f, 3}, Case{7, 7}}) {
    EXPECT_EQ(RoundHalfEven(c.v), c.expected) << "RoundHalfEven(" << c.v << ")";
  }
}

TEST(Rounding, SmoothStepIsThreeTSquaredMinusTwoTCubed) {
  EXPECT_NEAR(SmoothStep(0, 1, 0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);
  // The third argument is the blend factor, not a value between the ends; outside 0..1 it is
  // clamped, which gives the end itself.
  EXPECT_NEAR(SmoothStep(10, 20, 0.5f), 15.0f, 1e-5f);
  EXPECT_EQ(SmoothStep(10, 20, 2.0f), 20.0f);
  EXPECT_EQ(SmoothStep(10, 20, -1.0f), 10.0f);
}

}  // namespace
}  // namespace sky
