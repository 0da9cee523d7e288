// The seedable random source: a seed repeats its sequence, ranges keep their bounds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/random.h"

namespace sky {
namespace {

std::vector<float> Draw(uint64_t seed, int count) {
  Random::Seed(seed);
  std::vector<float> out;
  for (int i = 0; i < count; ++i) out.push_back(Random::Value());
  out.push_back(static_cast<float>(Random::Range(0, 1000000)));
  out.push_back(Random::Range(-5.0f, 5.0f));
  return out;
}

TEST(Random, TheSameSeedRepeatsAndAnotherDiffers) {
  EXPECT_EQ(Draw(42, 50), Draw(42, 50));
  EXPECT_NE(Draw(42, 50), Draw(43, 50));
  EXPECT_NE(Draw(0, 50), Draw(1, 50));
}

TEST(Random, IntRangeStaysInMinToMaxExclusiveAndReachesBothEnds) {
  Random::Seed(7);
  int lowest = 100, highest = -100;
  for (int i = 0; i < 5000; ++i) {
    int v = Random::Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_EQ(lowest, -3);
  EXPECT_EQ(highest, 3);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 1), 0);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, FloatsAndPointsStayInside) {
  Random::Seed(99);
  float lo = 1, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float r = Random::Range(2.0f, 3.0f);
    ASSERT_GE(r, 2.0f);
    ASSERT_LE(r, 3.0f);
    ASSERT_LE(Random::InsideUnitSphere().sqrMagnitude(), 1.0f);
    ASSERT_LE(Random::InsideUnitCircle().sqrMagnitude(), 1.0f);
    Quat q = Random::Rotation();
    ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
}

}  // namespace
}  // namespace sky
