// The base of widgets the player operates (buttons, toggles, sliders, text fields): an
// interactable switch, and the tint of its target graphic for the normal, hovered,
// pressed and disabled looks. A non-interactable widget still catches presses (nothing
// below it reacts) but does nothing with them. Main thread only.
#pragma once

#include "engine/math/colour.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace sky {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColourBlock {
  Colour normal{1, 1, 1, 1};
  Colour highlighted{0.96f, 0.96f, 0.96f, 1};
  Colour pressed{0.78f, 0.78f, 0.78f, 1};
  Colour disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public IPointerHandler {
 public:
  bool interactable = true;
  // The graphic tinted by the state; the first graphic on the object when not set.
  Ref<Graphic> targetGraphic;
  ColourBlock colours;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  SelectionState state() const;
  bool isPressed() const { return pressCount_ > 0; }
  // Applies the state's tint to the target graphic (the UI system does it before drawing).
  void RefreshTint();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  int pressCount_ = 0;  // pointers holding it down
  bool hovered_ = false;
};

}  // namespace sky
