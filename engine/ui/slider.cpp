/*
 * Keeps a value inside its limits and mirrors it in the anchors of the fill and the handle.
 * Setters, limit changes and pointer input all end in Set, which constrains the value, moves the
 * visuals and then tells the handlers if the value differs. Pointer positions become a fraction of
 * the slider's length first.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/ui_screen.h"

namespace sky {

float Slider::Constrained(float v) const {
  // NaN would pass through a clamp, so non-finite input falls back to the minimum; the limits may
  // also be given in reverse order.
  if (!std::isfinite(v)) v = min_;
  const float lo = std::fmin(min_, max_), hi = std::fmax(min_, max_);
  v = Clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  const float next = Constrained(v);
  // Compared after constraining, so with whole numbers a drag from 2.1 to 2.3 stays at 2 and tells
  // nobody.
  const bool changed = next != value_;
  value_ = next;
  UpdateVisuals();
  if (!changed || !notify) return;
  // Iterating over a copy lets a handler add or remove listeners without invalidating this loop.
  const auto handlers = onValueChanged_;
  for (const auto& h : handlers)
    if (h) h(value_);
}

void Slider::setValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::setMinValue(float v) {
  min_ = v;
  Set(value_, true);
}
void Slider::setMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}
void Slider::setWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  if (std::fabs(max_ - min_) < 1e-12f) return 0;
  return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * Clamp01(t)); }

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  auto along = [&](Vec2& v, float x) { (vertical ? v.y : v.x) = x; };
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    along(fill->anchorMin, reversed ? 1 - t : 0);
    along(fill->anchorMax, reversed ? 1 : t);
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin = {0, 0};
    handle->anchorMax = {1, 1};
    // Both anchors meet at one point, so the handle's length along the slider comes from its own
    // sizeDelta. Reversed with t = 0.3, the handle sits at 0.7 and the fill spans 0.7 to 1.
    along(handle->anchorMin, reversed ? 1 - t : t);
    along(handle->anchorMax, reversed ? 1 - t : t);
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  if (!IsInteractable()) return;
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // Pointer positions are y up, while ScreenToLocal expects y down.
  const Vec2 screen{e.position.x, static_cast<float>(UiScreen::height()) - e.position.y};
  const Vec2 local = rt->ScreenToLocal(screen);
  const Vec2 size = rt->size();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const float length = vertical ? size.y : size.x;
  if (length <= 0) return;
  // At 50 along a length of 200, t is 0.25, or 0.75 when reversed; dragging past an end holds that
  // end.
  float t = Clamp01((vertical ? local.y : local.x) / length);
  if (reversed) t = 1 - t;
  setNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e); }

}  // namespace sky
