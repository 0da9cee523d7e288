// The car's on-screen controls of the touch scheme, on their own canvas "CarControls":
// the get-in button inside the control hub's getInVehicle, and, shown while the player
// drives, the pedals (accelerate, reverse), steering (left, right), hand brake, boost,
// horn and get-out buttons, each calling the control hub. Main thread only.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/core/game_control.h"

namespace sky::content {

void BuildCarControls(Scene& scene, GameObject& getInVehicle, game::GameControl& control);

}  // namespace sky::content
