// The seedable random streams: a seed repeats its sequence, streams and children are
// independent, ranges keep their bounds, and the seeds the game ships with keep their
// sequences.
#include <gtest/gtest.h>

#include <cmath>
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

std::vector<uint64_t> Take(RandomStream r, int count) {
  std::vector<uint64_t> out;
  for (int i = 0; i < count; ++i) out.push_back(r.NextU64());
  return out;
}

// Correlation of the two streams' [0, 1) draws: about 0 for independent streams.
double Correlation(RandomStream a, RandomStream b, int count = 20000) {
  double sa = 0, sb = 0, sab = 0, saa = 0, sbb = 0;
  for (int i = 0; i < count; ++i) {
    double x = a.Value(), y = b.Value();
    sa += x, sb += y, sab += x * y, saa += x * x, sbb += y * y;
  }
  double n = count, cov = sab / n - (sa / n) * (sb / n);
  return cov / std::sqrt((saa / n - (sa / n) * (sa / n)) * (sbb / n - (sb / n) * (sb / n)));
}

TEST(RandomStream, SeedAndKeyFixTheSequenceAndChildrenDependOnlyOnTheirName) {
  EXPECT_EQ(Take(RandomStream(42, 5), 20), Take(RandomStream(42, 5), 20));
  EXPECT_NE(Take(RandomStream(42, 5), 20), Take(RandomStream(43, 5), 20));
  EXPECT_NE(Take(RandomStream(42, 5), 20), Take(RandomStream(42, 6), 20));

  RandomStream parent(9);
  RandomStream child = parent.Derive("sparks");
  for (int i = 0; i < 100; ++i) parent.NextU64();  // drawing from the parent moves no child
  EXPECT_EQ(Take(parent.Derive("sparks"), 20), Take(child, 20));
  EXPECT_NE(Take(parent.Derive("sparks"), 20), Take(parent.Derive("smoke"), 20));
  EXPECT_NE(Take(parent.Derive(7), 20), Take(parent.Derive("7"), 20));
  EXPECT_NE(Take(RandomStream(9).Derive(1), 20), Take(RandomStream(10).Derive(1), 20));
}

TEST(RandomStream, DifferentStreamsAreUncorrelated) {
  struct Pair {
    const char* what;
    RandomStream a, b;
  } pairs[] = {
      {"two keys, one seed", RandomStream(1, 11), RandomStream(1, 12)},
      {"two seeds, one key", RandomStream(1), RandomStream(2)},
      {"sibling numbers", RandomStream().Derive(1), RandomStream().Derive(2)},
      {"parent and child", RandomStream(3), RandomStream(3).Derive("child")},
  };
  for (const Pair& p : pairs) {
    // Seeds one apart within a key give one sequence shifted by a draw, so it is the
    // draws side by side that are compared, not the sets.
    EXPECT_LT(std::abs(Correlation(p.a, p.b)), 0.03) << p.what;
  }
  // The shift the comment above speaks of, which is why many instances of one module
  // take Derive(number) rather than consecutive seeds.
  RandomStream one(1), two(2);
  one.NextU64();
  EXPECT_EQ(Take(one, 5), Take(two, 5));
}

TEST(RandomStream, RangesKeepTheirBoundsAndReachTheirEnds) {
  RandomStream r(5);
  int lowest = 100, highest = -100, lowestIn = 100, highestIn = -100, heads = 0;
  float lo = 1, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    int v = r.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    lowest = std::min(lowest, v), highest = std::max(highest, v);
    int w = r.Between(-3, 4);
    ASSERT_GE(w, -3);
    ASSERT_LE(w, 4);
    lowestIn = std::min(lowestIn, w), highestIn = std::max(highestIn, w);
    float f = r.Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    lo = std::min(lo, f), hi = std::max(hi, f);
    ASSERT_LE(r.ValueInclusive(), 1.0f);
    heads += r.Chance(0.25f) ? 1 : 0;
    ASSERT_FALSE(r.Chance(0.0f));
    ASSERT_TRUE(r.Chance(1.0f));
  }
  EXPECT_EQ(lowest, -3);
  EXPECT_EQ(highest, 3);
  EXPECT_EQ(lowestIn, -3);
  EXPECT_EQ(highestIn, 4);
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_NEAR(heads / 5000.0, 0.25, 0.03);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Between(5, 2), 5);
}

TEST(RandomStream, TheGameSourceKeepsTheSequenceItsSeedsHadBefore) {
  // First draws of the generator the stream replaced, worked out with the old code: every
  // run repeated with --seed stays what it was.
  Random::Seed(1);
  EXPECT_EQ(Random::Stream().NextU64(), 0x1a7757df72acd25cULL);
  EXPECT_EQ(Random::Stream().NextU64(), 0x5170da2925b530a1ULL);
}

}  // namespace
}  // namespace sky
