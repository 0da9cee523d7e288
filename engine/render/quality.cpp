#include "engine/render/quality.h"

#include <string>

#include "engine/core/log.h"

namespace sky {

QualitySettings QualityForLevel(int level) {
  if (level < 0 || level > 2) {
    log::Warning("quality level " + std::to_string(level) + " is not 0, 1 or 2; using " +
                 (level < 0 ? "0" : "2"));
    level = level < 0 ? 0 : 2;
  }
  switch (level) {
    case 0: return {0, 0.6f, 0.5f, 2, 0.35f};
    case 1: return {1, 0.8f, 0.75f, 4, 0.65f};
    default: return {2, 1.0f, 1.0f, kMaxLampsPerDraw, 1.0f};
  }
}

}  // namespace sky
