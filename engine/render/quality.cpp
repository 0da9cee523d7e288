#include "engine/render/quality.h"

#include <string>

#include "engine/core/log.h"

namespace sky {

QualitySettings QualityForLevel(int level) {
  if (level == kAutoQuality) {
    QualitySettings automatic = QualityForLevel(2);
    automatic.level = kAutoQuality;
    automatic.autoResolution = true;
    automatic.minResolutionScale = 0.5f;
    return automatic;
  }
  if (level < 0 || level > 2) {
    log::Warning("quality level " + std::to_string(level) + " is not 0, 1 or 2; using " +
                 (level < 0 ? "0" : "2"));
    level = level < 0 ? 0 : 2;
  }
  // The render scale and the far-model distances fall together, so a far model takes
  // over where the smaller picture could no longer show the near one's detail.
  switch (level) {
    case 0: return {0, 0.5f, 0.5f, 2, 0.35f, false, 0.5f};
    case 1: return {1, 0.75f, 0.75f, 4, 0.65f, false, 0.75f};
    default: return {2, 1.0f, 1.0f, kMaxLampsPerDraw, 1.0f, false, 1.0f};
  }
}

QualitySettings QualityForCores(int cores) {
  QualitySettings high = QualityForLevel(2);
  if (cores <= 2) high.resolutionScale = 0.5f;
  else if (cores <= 5) high.resolutionScale = 0.75f;
  high.minResolutionScale = high.resolutionScale;
  return high;
}

}  // namespace sky
