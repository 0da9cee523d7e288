/*
 * Holds an on/off value and mirrors it in the check graphic's alpha at once, whether or not the
 * listeners are told.
 */
#include "engine/ui/toggle.h"

namespace sky {

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  // Handlers run from a copy, so one may add or clear listeners.
  const auto handlers = onValueChanged_;
  for (const auto& h : handlers)
    if (h) h(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) setIsOn(!isOn_);
}

}  // namespace sky
