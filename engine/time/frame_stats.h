// Per-frame timings of the loop's stages (update, physics, render) draw calls and triangles,
// summarised as percentiles for `--stats` and the state dump. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace sky {

enum class FrameStage { Update = 0, Physics = 1, Render = 2 };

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

  struct Summary {
    double p50 = 0, p95 = 0, p99 = 0, max = 0;  // milliseconds
  };
  Summary Percentiles(FrameStage stage) const;
  Summary FramePercentiles() const;
  double MeanDrawCalls() const;
  double MeanTriangles() const;
  size_t frames() const { return frameTimes_.size(); }
  // One line per stage: "update  p50 0.12 ms  p95 ...".
  std::string Report() const;

 private:
  std::vector<double> stage_[3];
  std::vector<double> frameTimes_;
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
