// Quality levels 0 (low), 1 (medium), 2 (high): what each trades for speed.
#pragma once

namespace sky {

struct QualitySettings {
  int level = 2;
  float resolutionScale = 1.0f;    // the scene renders at this fraction of the window, then scales up
  float drawDistanceScale = 1.0f;  // multiplies every camera's far clip
  int maxLampsPerDraw = 8;         // nearest lamps lighting one draw (at most kMaxLampsPerDraw)
  float particleScale = 1.0f;      // multiplies emission rates and bursts
};

inline constexpr int kMaxLampsPerDraw = 8;

// The settings of a level; levels out of 0..2 are logged and clamped.
QualitySettings QualityForLevel(int level);

}  // namespace sky
