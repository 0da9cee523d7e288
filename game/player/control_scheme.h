// The control scheme the player's input components branch on, read from the control hub.
// Without a hub (a bare test scene, a scene built without one) the keyboard scheme applies,
// which is also the hub's own default. Main thread only.
#pragma once

#include "game/core/control_mode.h"
#include "game/core/game_control.h"

namespace sky::game {

inline ControlMode CurrentControlMode() {
  return GameControl::manager ? GameControl::manager->controlMode : ControlMode::simple;
}

}  // namespace sky::game
