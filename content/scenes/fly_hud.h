// The fly controls on screen, in both control schemes, on their own canvas "FlyControls":
// the fly control panel ("flyControl": the height slider "flyUpSlider" on the right edge,
// the boost gauge "heliboostImag" and the held boost button "BoostHeli"), the fly button
// "CarFlyBtn" (shown only in a flying car) and the helicopter's get-out button inside the
// hub's heliOut, and the flying tutorial (inside the hub's heliControlTutorial) with its
// "Skip" and "DontSeeAgain" buttons. The keyboard's keys for the same controls come with them (FlyKeys).
// Main thread only.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/core/game_control.h"
#include "game/screens/game_ui.h"

namespace sky::content {

void BuildFlyHud(Scene& scene, GameObject& heliOut, GameObject& tutorial, game::GameControl& control, game::GameUI& hud);

}  // namespace sky::content
