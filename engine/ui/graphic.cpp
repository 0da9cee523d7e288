/*
 * Works out a graphic's fade and final colour on demand from a stored start time, so a running
 * fade needs no per-frame update. It also maps widget-local points to screen vertices.
 */
#include "engine/ui/graphic.h"

#include "engine/math/mathf.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

namespace sky {

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // Read before the fade fields are overwritten, so a fade interrupted halfway goes on from the
  // alpha shown at that moment.
  const float from = fadeAlpha();
  fadeFrom_ = duration > 0 ? from : Clamp01(alpha);
  fadeTo_ = Clamp01(alpha);
  fadeDuration_ = duration > 0 ? duration : 0;
  fadeRealTime_ = ignoreTimeScale;
  fadeStart_ = ignoreTimeScale ? Time::unscaledTime() : Time::time();
}

float Graphic::fadeAlpha() const {
  // Also keeps the division below from dividing by zero.
  if (fadeDuration_ <= 0) return fadeTo_;
  const double now = fadeRealTime_ ? Time::unscaledTime() : Time::time();
  const float t = static_cast<float>((now - fadeStart_) / fadeDuration_);
  return Lerp(fadeFrom_, fadeTo_, t);
}

Colour Graphic::drawColour() const {
  return {colour.r * tint_.r, colour.g * tint_.g, colour.b * tint_.b, colour.a * tint_.a * fadeAlpha()};
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

UiVertex MakeVertex(const WidgetGeometry& g, Vec2 p, Vec2 uv, Colour c) { return {g.toScreen.Apply(p), uv, c}; }

}  // namespace sky
