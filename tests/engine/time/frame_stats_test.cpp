#include <gtest/gtest.h>

#include "engine/time/frame_stats.h"

namespace sky {
namespace {

// The app's stages come after the scene closed its frame and still count to that frame;
// the wall clock's frames give the rate a player sees.
TEST(FrameStatsTest, UiAndPresentJoinTheFrameAndTheWallGivesTheRate) {
  FrameStats stats;
  const double wall[] = {0.010, 0.030, 0.020};
  for (double w : wall) {
    stats.BeginFrame();
    stats.Add(FrameStage::Render, 0.002);
    stats.EndFrame(0.004);
    stats.Add(FrameStage::Ui, 0.001);
    stats.Add(FrameStage::Present, w - 0.005);
    stats.EndWallFrame(w);
  }
  EXPECT_NEAR(stats.Percentiles(FrameStage::Present).p50, 15.0, 1e-9);
  EXPECT_NEAR(stats.Percentiles(FrameStage::Ui).max, 1.0, 1e-9);
  EXPECT_NEAR(stats.FramePercentiles().p50, 4.0, 1e-9);
  EXPECT_NEAR(stats.WallPercentiles().p50, 20.0, 1e-9);
  EXPECT_NEAR(stats.WallPercentiles().max, 30.0, 1e-9);
  EXPECT_NEAR(stats.WallFps(), 3 / 0.060, 1e-9);
  const std::string report = stats.Report();
  EXPECT_NE(report.find("present  p50 15.000 ms"), std::string::npos) << report;
  EXPECT_NE(report.find("wall fps: 50.0 over 3 frames"), std::string::npos) << report;
}

TEST(FrameStatsTest, WithoutWallFramesThereIsNoRate) {
  FrameStats stats;
  stats.BeginFrame();
  stats.EndFrame(0.004);
  EXPECT_EQ(stats.WallFps(), 0.0);
  EXPECT_EQ(stats.Report().find("wall"), std::string::npos);
}

}  // namespace
}  // namespace sky
