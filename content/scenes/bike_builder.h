// A rideable motorbike of one class, put together in a scene: the root (tag "Vehicle") with
// its body and hull, traffic record (AIVehicle, a bike), hit points, get-on parts
// (BikeComponents) and drive controller (BikeControl); the visible body that leans and
// lifts (engine, tank, seat, lamps, the handlebar with the fork and front wheel, the rear
// wheel), the seat, the "HandleTrigger" volume by the bike's left side and its sounds; and,
// for a bike the AI rides, a rider sitting on it who can be thrown off (a rigged person with
// a ragdoll, a hit shape tagged "Human" that wrecks the bike when shot, a voice).
// The bike's origin is on the ground midway between the axles, facing +z. Main thread only.
#pragma once

#include <string>

#include "engine/math/vec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/base/bike_table.h"
#include "game/world/ai_vehicle.h"

namespace sky::content {

// The handle point (where the player stands to get on and is put down on getting off), in
// the bike's axes, and the way the player faces there (degrees about the up axis).
Vec3 BikeHandlePoint(const game::BikeSpec& spec);
constexpr float kBikeHandleYaw = 90.0f;  // facing the bike, from its left side

// Builds the bike standing on `ground` (world, the point under the bike's middle), turned by
// `yaw` degrees, with vehicle status `status`, with a rider when `withRider`.
GameObject& BuildBike(Scene& scene, const game::BikeSpec& spec, const std::string& name, Vec3 ground, float yaw,
                      game::VehicleStatus status, bool withRider);

}  // namespace sky::content
