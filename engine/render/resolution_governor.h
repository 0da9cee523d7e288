// The automatic render scale: fed the wall-clock time of each whole frame, it lowers the
// fraction of the window the scene renders at when frames run over the budget and
// raises it when they run well under, so the game holds its frame rate on a slow device
// and looks its best on a fast one. A software rasteriser's cost follows the pixel count,
// the square of the scale, so a step aims straight at the budget instead of creeping.
//
// Hysteresis: the scale only moves on the median of a window of frames (one hitch moves
// nothing), settles for a window after every change, and between "over" and "well under"
// it holds; a frame over half a second (a load, a stall) is not counted. Frames capped by
// vsync never read as "well under", so from a steady hold it tries one step up now and
// then; a step that misses the budget waits twice as long before the next try. Plain
// logic, no clock of its own; main thread only.
#pragma once

#include <array>

namespace sky {

class ResolutionGovernor {
 public:
  static constexpr int kWindow = 15;        // frames per decision
  static constexpr float kStep = 0.05f;     // scales are whole steps of this
  static constexpr int kFirstProbe = 120;   // held frames before trying a step up

  struct Settings {
    double budgetMs = 16.0;  // the whole frame's time to hold
    float minScale = 0.5f;
    float maxScale = 1.0f;
  };

  ResolutionGovernor() : ResolutionGovernor(Settings{}) {}
  explicit ResolutionGovernor(const Settings& settings);

  // One whole frame took `frameMs`; returns the scale for the next frame.
  float Report(double frameMs);
  float scale() const { return scale_; }
  // Back to the largest scale, forgetting what was measured (a new scene, a resize).
  void Reset();

 private:
  void ChangeTo(float scale);

  Settings settings_;
  float scale_;
  std::array<double, kWindow> frames_{};
  int count_ = 0;        // frames in the window since the last decision
  int held_ = 0;         // frames held within the band since the last change
  int probeAfter_ = kFirstProbe;
  bool probing_ = false; // the last change was a try upwards
};

}  // namespace sky
