// Frame statistics: percentiles over the kept window, whole-run means and counts, memory
// that stays flat over a long run, and the --stats report's lines.
#include <gtest/gtest.h>

#include <string>

#include "engine/time/frame_stats.h"

namespace sky {
namespace {

void RecordFrame(FrameStats& stats, double update, double frame, int drawCalls) {
  stats.BeginFrame();
  stats.Add(FrameStage::Update, update);
  stats.SetDrawCalls(drawCalls);
  stats.EndFrame(frame);
}

TEST(FrameStats, AMillionFramesKeepOnlyTheWindowAndItsPercentilesAreTheLastFrames) {
  FrameStats stats;
  constexpr size_t kFrames = 1000000;
  constexpr size_t kWindow = FrameStats::kWindowFrames;
  // Long slow frames first, then a window of 1, 2, ... kWindow microseconds.
  for (size_t i = 0; i < kFrames - kWindow; ++i) RecordFrame(stats, 0.05, 0.05, static_cast<int>(i % 3));
  for (size_t k = 0; k < kWindow; ++k) {
    const double us = static_cast<double>(k + 1) * 1e-6;
    RecordFrame(stats, us, us, static_cast<int>((kFrames - kWindow + k) % 3));
  }

  EXPECT_EQ(stats.frames(), kFrames);
  EXPECT_EQ(stats.keptTimings(), 6 * kWindow);  // five stages and the whole frame (no wall frames here)

  const FrameStats::Summary frame = stats.FramePercentiles();
  EXPECT_NEAR(frame.p50, 9.001, 1e-9);
  EXPECT_NEAR(frame.p95, 17.100, 1e-9);
  EXPECT_NEAR(frame.p99, 17.820, 1e-9);
  EXPECT_NEAR(frame.max, 18.000, 1e-9);  // the 50 ms frames have left the window
  const FrameStats::Summary update = stats.Percentiles(FrameStage::Update);
  EXPECT_NEAR(update.p50, 9.001, 1e-9);
  EXPECT_NEAR(update.max, 18.000, 1e-9);

  // Draw calls 0, 1, 2, 0, ... over the whole run.
  EXPECT_NEAR(stats.MeanDrawCalls(), 999999.0 / kFrames, 1e-9);
}

TEST(FrameStats, StagesAddUpWithinAFrameAndCountsBeforeTheFirstFrameAreIgnored) {
  FrameStats stats;
  stats.SetDrawCalls(50);
  stats.SetTriangles(9000);
  EXPECT_EQ(stats.MeanDrawCalls(), 0.0);

  stats.BeginFrame();
  stats.Add(FrameStage::Physics, 0.002);
  stats.Add(FrameStage::Physics, 0.003);  // two physics steps in one frame
  stats.SetDrawCalls(4);
  stats.SetDrawCalls(6);  // the last count of the frame is the frame's
  stats.SetTriangles(300);
  stats.EndFrame(0.010);
  stats.BeginFrame();
  stats.SetDrawCalls(2);
  stats.SetTriangles(100);  // the current frame counts before it ends

  EXPECT_NEAR(stats.Percentiles(FrameStage::Physics).max, 5.0, 1e-9);
  EXPECT_EQ(stats.frames(), 1u);
  EXPECT_DOUBLE_EQ(stats.MeanDrawCalls(), 4.0);
  EXPECT_DOUBLE_EQ(stats.MeanTriangles(), 200.0);
}

TEST(FrameStats, ReportKeepsItsLines) {
  FrameStats stats;
  RecordFrame(stats, 0.001, 0.016, 3);
  RecordFrame(stats, 0.002, 0.017, 5);
  EXPECT_EQ(stats.Report(),
            "update   p50 2.000 ms  p95 2.000 ms  p99 2.000 ms  max 2.000 ms\n"
            "physics  p50 0.000 ms  p95 0.000 ms  p99 0.000 ms  max 0.000 ms\n"
            "render   p50 0.000 ms  p95 0.000 ms  p99 0.000 ms  max 0.000 ms\n"
            "ui       p50 0.000 ms  p95 0.000 ms  p99 0.000 ms  max 0.000 ms\n"
            "present  p50 0.000 ms  p95 0.000 ms  p99 0.000 ms  max 0.000 ms\n"
            "frame    p50 17.000 ms  p95 17.000 ms  p99 17.000 ms  max 17.000 ms\n"
            "draw calls per frame: 4.0 over 2 frames\n"
            "triangles per frame: 0\n");
}

TEST(TimingWindow, OverwritesTheOldestOnceFull) {
  TimingWindow window(3);
  for (double v : {1.0, 2.0, 3.0, 4.0, 5.0}) window.Push(v);
  EXPECT_EQ(window.values().size(), 3u);
  EXPECT_LE(window.values().capacity(), 3u);
  EXPECT_EQ(window.last(), 5.0);
  double sum = 0;
  for (double v : window.values()) sum += v;
  EXPECT_EQ(sum, 12.0);  // 3, 4, 5
  window.last() += 1;
  EXPECT_EQ(window.last(), 6.0);
}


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
