/*
 * Keeps the list of enabled canvases and derives the unit scale from the screen size. size and
 * canvasToScreen both call scaleFactor, which is computed afresh, so a resized window takes effect
 * at the next call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/ui_screen.h"

namespace sky {

namespace {
std::vector<Canvas*>& Running() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

float Canvas::scaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactorOverride > 0 ? scaleFactorOverride : 1;
  const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1280;
  const float rh = referenceResolution.y > 0 ? referenceResolution.y : 720;
  const float logW = std::log2(static_cast<float>(UiScreen::width()) / rw);
  const float logH = std::log2(static_cast<float>(UiScreen::height()) / rh);
  // Blending logarithms gives a geometric mean: a 2560 x 720 screen against 1280 x 720 has ratios
  // 2 and 1, so a match of 0.5 yields about 1.41, not 1.5.
  return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(UiScreen::width()) / s, static_cast<float>(UiScreen::height()) / s};
}

Affine2 Canvas::canvasToScreen() const {
  const float s = scaleFactor();
  return {{s, 0}, {0, -s}, {0, static_cast<float>(UiScreen::height())}};
}

const std::vector<Canvas*>& Canvas::All() { return Running(); }

// Removing an absent canvas does nothing, so this may follow an earlier OnDisable.
Canvas::~Canvas() { OnDisable(); }

void Canvas::OnEnable() {
  auto& all = Running();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Canvas::OnDisable() {
  auto& all = Running();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

}  // namespace sky
