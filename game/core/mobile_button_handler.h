// A press latch for one on-screen bicycle button: while the button is held it reads the
// value the button stands for, otherwise 0. The bicycle controller's mobile controls hold
// six of them (forward, backward, right, left, sprint, bunny hop). Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class MobileButtonHandler : public Component {
 public:
  int direction = 0;      // the value this button stands for, set on the scene
  int buttonPressed = 0;  // `direction` while pressed, 0 otherwise

  void OnPointerDown() { buttonPressed = direction; }
  void OnPointerUp() { buttonPressed = 0; }
};

}  // namespace sky::game
