// A slider: a value between a minimum and a maximum (whole numbers optional), shown by a
// fill rectangle and a handle, set by pressing and dragging along it. Changing the value,
// by code or by the pointer, tells the handlers. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace sky {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  using ChangeHandler = std::function<void(float value)>;

  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setMinValue(float v);
  void setMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool on);
  float value() const { return value_; }
  // Clamped to the range (and rounded with whole numbers); tells the handlers on change.
  void setValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 along the range.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void AddListener(ChangeHandler handler) { onValueChanged_.push_back(std::move(handler)); }
  void RemoveAllListeners() { onValueChanged_.clear(); }

  // Moves the fill and the handle to the value.
  void UpdateVisuals();

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  bool dragsAtOnce() const override { return true; }
  void OnEnable() override { UpdateVisuals(); }

 private:
  float Constrained(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(const PointerEventData& e);

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  std::vector<ChangeHandler> onValueChanged_;
};

}  // namespace sky
