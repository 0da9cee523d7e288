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
    size_t i = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)] * 1000.0;
  };
  s.p50 = at(0.50);
  s.p95 = at(0.95);
  s.p99 = at(0.99);
  s.max = values.back() * 1000.0;
  return s;
}

template <typename T>
double Mean(const std::vector<T>& values) {
  if (values.empty()) return 0;
  double sum = 0;
  for (T v : values) sum += static_cast<double>(v);
  return sum / static_cast<double>(values.size());
}

}  // namespace

void FrameStats::BeginFrame() {
  for (auto& v : stage_) v.push_back(0.0);
  drawCalls_.push_back(0);
  triangles_.push_back(0);
}

void FrameStats::Add(FrameStage stage, double seconds) {
  auto& v = stage_[static_cast<int>(stage)];
  if (v.empty()) v.push_back(0.0);
  v.back() += seconds;
}

void FrameStats::EndFrame(double frameSeconds) { frameTimes_.push_back(frameSeconds); }

void FrameStats::EndWallFrame(double wallSeconds) { wallTimes_.push_back(wallSeconds); }

FrameStats::Summary FrameStats::Percentiles(FrameStage stage) const { return Summarise(stage_[static_cast<int>(stage)]); }

FrameStats::Summary FrameStats::FramePercentiles() const { return Summarise(frameTimes_); }

FrameStats::Summary FrameStats::WallPercentiles() const { return Summarise(wallTimes_); }

double FrameStats::WallFps() const {
  double total = 0;
  for (double t : wallTimes_) total += t;
  return total > 0 ? static_cast<double>(wallTimes_.size()) / total : 0.0;
}

double FrameStats::MeanDrawCalls() const { return Mean(drawCalls_); }

double FrameStats::MeanTriangles() const { return Mean(triangles_); }

std::string FrameStats::Report() const {
  std::string out;
  char line[160];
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
  if (!wallTimes_.empty()) {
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
