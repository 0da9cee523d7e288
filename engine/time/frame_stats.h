// Per-frame timings of the loop's stages (update, physics, render submission, and the
// app's UI draw and present), draw calls and triangles, summarised as percentiles for
// `--stats` and the state dump. The scene times its stages; the app adds the UI draw and
// the present after Scene::Frame and closes the frame with EndWallFrame, so the wall
// frame is the whole frame a player sees. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace sky {

enum class FrameStage { Update = 0, Physics = 1, Render = 2, Ui = 3, Present = 4 };
inline constexpr int kFrameStageCount = 5;

class FrameStats {
 public:
  void BeginFrame();
  void Add(FrameStage stage, double seconds);
  // Ignored before the first BeginFrame.
  void SetDrawCalls(int drawCalls) {
    if (!drawCalls_.empty()) drawCalls_.back() = drawCalls;
  }
  void SetTriangles(uint64_t triangles) {
    if (!triangles_.empty()) triangles_.back() = triangles;
  }
  void EndFrame(double frameSeconds);
  // The whole frame by the wall clock, from the start of this frame to the start of the
  // next one (what the app's loop measures around Scene::Frame, UI and present).
  void EndWallFrame(double wallSeconds);

  struct Summary {
    double p50 = 0, p95 = 0, p99 = 0, max = 0;  // milliseconds
  };
  Summary Percentiles(FrameStage stage) const;
  Summary FramePercentiles() const;
  // Wall frames; empty when the app's loop did not measure them.
  Summary WallPercentiles() const;
  size_t wallFrames() const { return wallTimes_.size(); }
  // Wall frames over the wall time they took; 0 without any.
  double WallFps() const;
  double MeanDrawCalls() const;
  double MeanTriangles() const;
  size_t frames() const { return frameTimes_.size(); }
  // One line per stage: "update  p50 0.12 ms  p95 ...".
  std::string Report() const;

 private:
  std::vector<double> stage_[kFrameStageCount];
  std::vector<double> frameTimes_;
  std::vector<double> wallTimes_;
  std::vector<int> drawCalls_;
  std::vector<uint64_t> triangles_;
};

// Measures one stage into FrameStats from construction to destruction.
class StageTimer {
 public:
  StageTimer(FrameStats* stats, FrameStage stage) : stats_(stats), stage_(stage), start_(Clock::now()) {}
  ~StageTimer() {
    if (stats_) stats_->Add(stage_, std::chrono::duration<double>(Clock::now() - start_).count());
  }
  StageTimer(const StageTimer&) = delete;
  StageTimer& operator=(const StageTimer&) = delete;

 private:
  using Clock = std::chrono::steady_clock;
  FrameStats* stats_;
  FrameStage stage_;
  Clock::time_point start_;
};

}  // namespace sky
