// The city's traffic: the car classes the AI drives, how each traffic car is set up for
// the AI (cruising throttle and speed, the obstacle rays' origin at its front bumper and
// what they hit), and the spawner on the AI manager's object that keeps them coming
// round the player. Main thread only.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/world/ai_contoller.h"

namespace sky::content {

// Fills the manager's vehicle makers and limit and adds the spawner to `holder`.
void SetUpTraffic(GameObject& holder, game::AIContoller& manager);

}  // namespace sky::content
