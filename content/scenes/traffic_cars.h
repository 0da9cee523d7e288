// The city's traffic: the car classes the AI drives, how each traffic vehicle is set up for
// the AI (cruising throttle and speed, the obstacle rays' origin at its front and what they
// hit; an AI-ridden motorbike's gentler steering and slower turns), and the spawner on the
// AI manager's object that keeps the cars coming round the player. Main thread only.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/math/vec.h"
#include "engine/scene/scene.h"
#include "game/base/bike_table.h"
#include "game/world/ai_contoller.h"

namespace sky::content {

// Fills the manager's vehicle makers and limit and adds the spawner to `holder`.
void SetUpTraffic(GameObject& holder, game::AIContoller& manager);

// A traffic motorbike of class `spec` with its AI rider on, standing on `ground` turned by
// `yaw` degrees, as the spawner makes one (it still needs its route).
GameObject& BuildTrafficBike(Scene& scene, const game::BikeSpec& spec, Vec3 ground, float yaw);

}  // namespace sky::content
