// The player helicopter's guns, on its weapon object (shown while the pilot sits in it):
// its own trigger (V, or the touch button MISSILE, "MissileFire"), a weapon controller with
// one launcher firing the helicopter's gun class from two barrels by turns, and a target
// picker that hands the launcher the nearest vehicle in front of and below the nose, so the
// shots go straight at it (with none in reach they fly along the helicopter's nose).
#pragma once

#include "engine/scene/game_object.h"
#include "game/base/air_table.h"

namespace sky::content {

// `span`: metres between the two barrels.
void AddHelicopterGuns(GameObject& weapon, const game::HelicopterSpec& spec, float span);

}  // namespace sky::content
