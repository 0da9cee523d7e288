/*
 * Keeps per-frame timings in fixed-size windows and draw-call and triangle totals as running sums.
 * BeginFrame opens a zero slot in every stage window, Add accumulates into the newest slot, and
 * EndFrame and EndWallFrame push the finished totals. A frame's counts join the sums only when the
 * next frame begins, so the means add the open frame's counts themselves. Report sorts a copy of
 * each window to read its percentiles.
 */
#include "engine/time/frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace sky {

namespace {

FrameStats::Summary Summarise(std::vector<double> values) {
  FrameStats::Summary s;
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  auto at = [&](double q) {
    // Nearest rank: adding 0.5 before the cast rounds the position. With 5 values p95 gives 0.95 *
    // 4 + 0.5 = 4.3, so index 4, the largest.
    size_t i = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)] * 1000.0;
  };
  s.p50 = at(0.50);
  s.p95 = at(0.95);
  s.p99 = at(0.99);
  s.max = values.back() * 1000.0;
  return s;
}

}  // namespace

void TimingWindow::Push(double value) {
  if (values_.size() < capacity_) {
    if (values_.empty()) values_.reserve(capacity_);  // one allocation, never regrown
    values_.push_back(value);
    return;
  }
  // Full window: next_ is the oldest slot. While the window was filling next_ stayed 0, which is
  // why last() finds the newest value in both states.
  values_[next_] = value;
  next_ = (next_ + 1) % capacity_;
}

void FrameStats::CloseCounts() {
  drawCallSum_ += static_cast<double>(drawCalls_);
  triangleSum_ += static_cast<double>(triangles_);
  drawCalls_ = 0;
  triangles_ = 0;
}

void FrameStats::BeginFrame() {
  for (auto& v : stage_) v.Push(0.0);
  // The first frame has no predecessor whose counts need folding in.
  if (begunFrames_ > 0) CloseCounts();
  ++begunFrames_;
}

void FrameStats::Add(FrameStage stage, double seconds) {
  auto& v = stage_[static_cast<int>(stage)];
  // Before the first BeginFrame there is no slot, and last() on an empty window would take a
  // remainder by zero.
  if (v.empty()) v.Push(0.0);
  v.last() += seconds;
}

void FrameStats::EndFrame(double frameSeconds) {
  frameTimes_.Push(frameSeconds);
  ++frames_;
}

void FrameStats::EndWallFrame(double wallSeconds) {
  wallTimes_.Push(wallSeconds);
  ++wallFrames_;
  wallSeconds_ += wallSeconds;
}

size_t FrameStats::keptTimings() const {
  size_t n = frameTimes_.values().size() + wallTimes_.values().size();
  for (const auto& v : stage_) n += v.values().size();
  return n;
}

FrameStats::Summary FrameStats::Percentiles(FrameStage stage) const {
  return Summarise(stage_[static_cast<int>(stage)].values());
}

FrameStats::Summary FrameStats::FramePercentiles() const { return Summarise(frameTimes_.values()); }

FrameStats::Summary FrameStats::WallPercentiles() const { return Summarise(wallTimes_.values()); }

double FrameStats::WallFps() const {
  return wallSeconds_ > 0 ? static_cast<double>(wallFrames_) / wallSeconds_ : 0.0;
}

double FrameStats::MeanDrawCalls() const {
  if (begunFrames_ == 0) return 0;
  // The open frame is already in begunFrames_ but not in the sum. With 100 calls in a closed frame
  // and 200 in the open one, this gives 300 / 2 = 150.
  return (drawCallSum_ + static_cast<double>(drawCalls_)) / static_cast<double>(begunFrames_);
}

double FrameStats::MeanTriangles() const {
  if (begunFrames_ == 0) return 0;
  return (triangleSum_ + static_cast<double>(triangles_)) / static_cast<double>(begunFrames_);
}

std::string FrameStats::Report() const {
  std::string out;
  char line[160];
  // Indexed by FrameStage value, so the order must follow the enum and the length
  // kFrameStageCount.
  const char* names[] = {"update", "physics", "render", "ui", "present"};
  for (int i = 0; i < kFrameStageCount; ++i) {
    Summary s = Percentiles(static_cast<FrameStage>(i));
    std::snprintf(line, sizeof line, "%-8s p50 %.3f ms  p95 %.3f ms  p99 %.3f ms  max %.3f ms\n", names[i], s.p50, s.p95,
                  s.p99, s.max);
    out += line;
  }
  Summary f = FramePercentiles();
  std::snprintf(line, sizeof line, "%-8s p50 %.3f ms  p95 %.3f ms  p99 %.3f ms  max %.3f ms\n", "frame", f.p50, f.p95, f.p99,
                f.max);
  out += line;
  if (wallFrames_ > 0) {
    Summary w = WallPercentiles();
    std::snprintf(line, sizeof line, "%-8s p50 %.3f ms  p95 %.3f ms  p99 %.3f ms  max %.3f ms\n", "wall", w.p50, w.p95,
                  w.p99, w.max);
    out += line;
    std::snprintf(line, sizeof line, "wall fps: %.1f over %zu frames\n", WallFps(), wallFrames());
    out += line;
  }
  std::snprintf(line, sizeof line, "draw calls per frame: %.1f over %zu frames\n", MeanDrawCalls(), frames());
  out += line;
  std::snprintf(line, sizeof line, "triangles per frame: %.0f\n", MeanTriangles());
  out += line;
  return out;
}

}  // namespace sky
