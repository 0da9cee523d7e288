// A press latch for one on-screen bicycle button: while the button is held it reads the
// value the button stands for, otherwise 0. It hears the press through the UI's pointer
// events, so a finger or the mouse holds it, each button by its own pointer. The bicycle
// controller's mobile controls hold six of them (forward, backward, right, left, sprint,
// bunny hop). Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace sky::game {

class MobileButtonHandler : public Component, public IPointerHandler {
 public:
  int direction = 0;      // the value this button stands for, set on the scene
  int buttonPressed = 0;  // `direction` while pressed, 0 otherwise

  void OnPointerDown(const PointerEventData& /*e*/) override { buttonPressed = direction; }
  void OnPointerUp(const PointerEventData& /*e*/) override { buttonPressed = 0; }
  // A button hidden while held hears no release: let go, so the bicycle does not keep going.
  void OnDisable() override { buttonPressed = 0; }
};

}  // namespace sky::game
