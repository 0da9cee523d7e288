#include "engine/render/resolution_governor.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {
constexpr double kOver = 1.1;       // the median above budget x this: lower the scale
constexpr double kWellUnder = 0.7;  // below budget x this: raise it
constexpr double kAim = 0.85;       // a change aims the frame at budget x this
constexpr float kMostRaise = 0.15f; // one raise goes at most this far
constexpr int kLongestProbeWait = 3600;
constexpr double kStallMs = 500.0;
}  // namespace

ResolutionGovernor::ResolutionGovernor(const Settings& settings) : settings_(settings) {
  settings_.minScale = std::clamp(settings_.minScale, 0.1f, 1.0f);
  settings_.maxScale = std::clamp(settings_.maxScale, settings_.minScale, 1.0f);
  if (!(settings_.budgetMs > 0)) settings_.budgetMs = 16.0;
  Reset();
}

void ResolutionGovernor::Reset() {
  scale_ = settings_.maxScale;
  count_ = held_ = 0;
  probeAfter_ = kFirstProbe;
  probing_ = false;
}

void ResolutionGovernor::ChangeTo(float scale) {
  scale = std::round(scale / kStep) * kStep;
  scale = std::clamp(scale, settings_.minScale, settings_.maxScale);
  scale_ = scale;
  held_ = 0;
}

float ResolutionGovernor::Report(double frameMs) {
  // A frame this long is a stall (loading, the window being moved), not the scene's cost.
  if (!(frameMs >= 0) || frameMs > kStallMs) return scale_;
  frames_[static_cast<size_t>(count_++)] = frameMs;
  if (count_ < kWindow) return scale_;
  count_ = 0;
  std::array<double, kWindow> sorted = frames_;
  std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
  const double median = sorted[kWindow / 2];
  const double budget = settings_.budgetMs;
  // The scene's share of the frame goes with the pixel count, the square of the scale.
  const float aimed = scale_ * static_cast<float>(std::sqrt(budget * kAim / std::max(median, 0.01)));
  if (median > budget * kOver) {
    if (probing_) {  // the step up was one too many (under vsync a miss reads as a whole frame more)
      probing_ = false;
      probeAfter_ = std::min(probeAfter_ * 2, kLongestProbeWait);
      ChangeTo(scale_ - kStep);
    } else if (scale_ > settings_.minScale) {
      ChangeTo(std::min(aimed, scale_ - kStep));
    }
    return scale_;
  }
  if (probing_) {  // the step up held: it stays, and the next try waits no longer
    probing_ = false;
    probeAfter_ = kFirstProbe;
  }
  if (scale_ >= settings_.maxScale) return scale_;
  if (median < budget * kWellUnder) {
    ChangeTo(std::clamp(aimed, scale_ + kStep, scale_ + kMostRaise));
    return scale_;
  }
  held_ += kWindow;
  if (held_ >= probeAfter_) {
    probing_ = true;
    ChangeTo(scale_ + kStep);
  }
  return scale_;
}

}  // namespace sky
