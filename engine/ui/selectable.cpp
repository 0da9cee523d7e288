/*
 * Pointer events only record presses and hovering; state() derives the look from them on demand,
 * and RefreshTint must run afterwards for a change to show.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/game_object.h"

namespace sky {

SelectionState Selectable::state() const {
  // The order sets the priority: a widget switched off while held looks disabled, although
  // isPressed() stays true.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressCount_ > 0) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::RefreshTint() {
  Graphic* g = targetGraphic.get();
  if (!g) {
    g = GetComponent<Graphic>();
    if (g) targetGraphic = g;
  }
  if (!g) return;
  switch (state()) {
    case SelectionState::Normal: g->setTint(colours.normal); break;
    case SelectionState::Highlighted: g->setTint(colours.highlighted); break;
    case SelectionState::Pressed: g->setTint(colours.pressed); break;
    case SelectionState::Disabled: g->setTint(colours.disabled); break;
  }
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) ++pressCount_;
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // A release can come without a counted press, after OnDisable or a press on a non-interactable
  // widget, and must not drive the count negative.
  if (pressCount_ > 0) --pressCount_;
}

void Selectable::OnPointerEnter(const PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(const PointerEventData&) { hovered_ = false; }

void Selectable::OnDisable() {
  pressCount_ = 0;
  hovered_ = false;
}

}  // namespace sky
