// The automatic render scale: it follows whole-frame times toward the budget without
// chasing single hitches, holds inside its band, and tries upwards again under vsync.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/render/quality.h"
#include "engine/render/resolution_governor.h"

namespace sky {
namespace {

// Feeds `frames` frames whose time is `frameMs(scale)`; the scales seen, in order.
std::vector<float> Feed(ResolutionGovernor& g, int frames, const std::function<double(float)>& frameMs) {
  std::vector<float> seen;
  for (int i = 0; i < frames; ++i) seen.push_back(g.Report(frameMs(g.scale())));
  return seen;
}

TEST(ResolutionGovernor, StepsStraightTowardsTheBudgetAndStaysInRange) {
  struct Case {
    const char* what;
    double frameMs;  // at every scale
    float after;     // the scale after one window from the top
  } cases[] = {
      {"on budget", 15.0, 1.0f},
      {"a little over, inside the band", 17.0, 1.0f},
      {"far over: about sqrt(16 x 0.85 / 40)", 40.0, 0.6f},
      {"hopelessly over: the least scale", 300.0, 0.5f},
      {"stalls (a load) are not counted", 800.0, 1.0f},
  };
  for (const Case& c : cases) {
    ResolutionGovernor g;
    Feed(g, ResolutionGovernor::kWindow, [&](float) { return c.frameMs; });
    EXPECT_NEAR(g.scale(), c.after, 1e-4f) << c.what;
  }
}

TEST(ResolutionGovernor, OneHitchInAWindowMovesNothing) {
  ResolutionGovernor g;
  int frame = 0;
  Feed(g, 10 * ResolutionGovernor::kWindow, [&](float) { return ++frame % 10 == 0 ? 300.0 : 12.0; });
  EXPECT_EQ(g.scale(), 1.0f);
}

// A scene whose cost goes with the pixels plus a fixed part: the scale settles where the
// frame meets the budget and then holds, without swinging back and forth.
TEST(ResolutionGovernor, SettlesWithoutSwinging) {
  ResolutionGovernor g;
  auto cost = [](float s) { return 5.0 + 30.0 * s * s; };
  std::vector<float> seen = Feed(g, 600, cost);
  const float settled = seen.back();
  EXPECT_LE(cost(settled), 16.0 * 1.1);
  EXPECT_GT(cost(settled + ResolutionGovernor::kStep), 16.0 * 0.7);  // no smaller than it needs be
  int changes = 0;
  for (size_t i = 1; i < seen.size(); ++i) changes += seen[i] != seen[i - 1] ? 1 : 0;
  // Down once or twice, then at most a few failed tries upwards, each waiting longer.
  EXPECT_LE(changes, 8);
  for (size_t i = seen.size() - 120; i < seen.size(); ++i) EXPECT_GE(seen[i], settled - 1e-4f);

  // Well under the budget at the least scale: back up, a bounded step at a time.
  ResolutionGovernor low(ResolutionGovernor::Settings{16.0, 0.5f, 1.0f});
  Feed(low, ResolutionGovernor::kWindow, [](float) { return 300.0; });
  ASSERT_EQ(low.scale(), 0.5f);
  Feed(low, ResolutionGovernor::kWindow, [](float) { return 2.0; });
  EXPECT_NEAR(low.scale(), 0.65f, 1e-4f);
  Feed(low, 5 * ResolutionGovernor::kWindow, [](float) { return 2.0; });
  EXPECT_EQ(low.scale(), 1.0f);
}

// Under vsync a frame never reads faster than the display: from a steady hold the governor
// tries a step up, keeps it if it holds, and waits twice as long after a step that misses.
TEST(ResolutionGovernor, TriesUpwardsFromAHoldAndBacksOffAfterAMiss) {
  ResolutionGovernor g;
  Feed(g, ResolutionGovernor::kWindow, [](float) { return 30.0; });
  const float start = g.scale();
  ASSERT_LT(start, 0.8f);
  // Vsync at 16.7 ms below `limit`, and misses above it.
  float limit = start + 0.01f;
  auto vsync = [&](float s) { return s <= limit ? 16.7 : 33.3; };
  std::vector<float> seen = Feed(g, ResolutionGovernor::kFirstProbe - 1, vsync);
  EXPECT_EQ(seen.back(), start);  // not yet
  seen = Feed(g, 2 * ResolutionGovernor::kWindow, vsync);
  EXPECT_GT(*std::max_element(seen.begin(), seen.end()), start);  // tried
  EXPECT_EQ(g.scale(), start);                                      // and came back
  // The next try waits twice as long.
  seen = Feed(g, 2 * ResolutionGovernor::kFirstProbe - 2 * ResolutionGovernor::kWindow, vsync);
  EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), start);
  // Once a step up holds, it stays.
  limit = 1.0f;
  Feed(g, 3 * ResolutionGovernor::kFirstProbe, vsync);
  EXPECT_GT(g.scale(), start + 0.01f);
}

TEST(Quality, AutomaticIsHighQualityWithItsScaleFreeDownToAHalf) {
  const QualitySettings high = QualityForLevel(2), automatic = QualityForLevel(kAutoQuality);
  EXPECT_TRUE(automatic.autoResolution);
  EXPECT_FALSE(high.autoResolution);
  EXPECT_EQ(automatic.resolutionScale, high.resolutionScale);
  EXPECT_EQ(automatic.minResolutionScale, 0.5f);
  EXPECT_EQ(automatic.drawDistanceScale, high.drawDistanceScale);
  EXPECT_EQ(automatic.maxLampsPerDraw, high.maxLampsPerDraw);
  EXPECT_EQ(automatic.particleScale, high.particleScale);
}

}  // namespace
}  // namespace sky
