// Per-frame timings of the loop's stages (update, physics, render submission, and the
// app's UI draw and present), draw calls and triangles, summarised as percentiles for
// `--stats` and the state dump. The scene times its stages; the app adds the UI draw and
// the present after Scene::Frame and closes the frame with EndWallFrame, so the wall
// frame is the whole frame a player sees. Main thread only.
//
// Memory stays flat however long the game runs: the percentiles are taken over the last
// kWindowFrames frames (every frame of a run shorter than that), while the frame counts,
// the wall fps and the draw-call and triangle means cover the whole run.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sky {

enum class FrameStage { Update = 0, Physics = 1, Render = 2, Ui = 3, Present = 4 };
inline constexpr int kFrameStageCount = 5;

// The last `capacity` values pushed, oldest overwritten first.
class TimingWindow {
 public:
  explicit TimingWindow(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}
  void Push(double value);
  bool empty() const { return values_.empty(); }
  // The value pushed last; push one first.
  double& last() { return values_[(next_ + values_.size() - 1) % values_.size()]; }
  const std::vector<double>& values() const { return values_; }  // in no particular order
  size_t capacity() const { return capacity_; }

 private:
  size_t capacity_;
  std::vector<double> values_;
  size_t next_ = 0;  // where the next value goes once the window is full
};

class FrameStats {
 public:
  // Five minutes at 60 frames a second.
  static constexpr size_t kWindowFrames = 18000;

  void BeginFrame();
  void Add(FrameStage stage, double seconds);
  // Ignored before the first BeginFrame.
  void SetDrawCalls(int drawCalls) {
    if (begunFrames_ > 0) drawCalls_ = drawCalls;
  }
  void SetTriangles(uint64_t triangles) {
    if (begunFrames_ > 0) triangles_ = triangles;
  }
  void EndFrame(double frameSeconds);
  // The whole frame by the wall clock, from the start of this frame to the start of the
  // next one (what the app's loop measures around Scene::Frame, UI and present).
  void EndWallFrame(double wallSeconds);

  struct Summary {
    double p50 = 0, p95 = 0, p99 = 0, max = 0;  // milliseconds
  };
  // Over the last kWindowFrames frames.
  Summary Percentiles(FrameStage stage) const;
  Summary FramePercentiles() const;
  // Wall frames (over the last kWindowFrames); empty when the app's loop did not measure them.
  Summary WallPercentiles() const;
  size_t wallFrames() const { return wallFrames_; }
  // Wall frames over the wall time they took, over the whole run; 0 without any.
  double WallFps() const;
  // Over every frame begun.
  double MeanDrawCalls() const;
  double MeanTriangles() const;
  // Frames ended.
  size_t frames() const { return frames_; }
  // How many timings are kept for the percentiles (at most kWindowFrames a series).
  size_t keptTimings() const;
  // One line per stage: "update  p50 0.12 ms  p95 ...".
  std::string Report() const;

 private:
  void CloseCounts();

  TimingWindow stage_[kFrameStageCount] = {TimingWindow(kWindowFrames), TimingWindow(kWindowFrames),
                                           TimingWindow(kWindowFrames), TimingWindow(kWindowFrames),
                                           TimingWindow(kWindowFrames)};
  TimingWindow frameTimes_{kWindowFrames};
  TimingWindow wallTimes_{kWindowFrames};
  size_t frames_ = 0;
  size_t wallFrames_ = 0;
  double wallSeconds_ = 0;  // the wall time of every wall frame of the run
  // Draw calls and triangles: sums over the frames before the current one, and the current
  // frame's own (set during the frame).
  uint64_t begunFrames_ = 0;
  double drawCallSum_ = 0, triangleSum_ = 0;
  int drawCalls_ = 0;
  uint64_t triangles_ = 0;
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
