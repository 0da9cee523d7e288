// A drivable car of one class, put together in a scene: the root (tag "Vehicle") with its
// body, shapes, traffic record (AIVehicle), hit points, get-in parts (CarComponents) and
// drive controller (VehicleControl); the body model, the swinging driver's door, four
// wheel models, brake and reverse lamps, the seat, the "HandleTrigger" volume by the
// driver's door and the car's sounds. The car's origin is on the ground at its middle,
// facing +z; the driver sits on the left (-x). Main thread only.
#pragma once

#include <string>

#include "engine/math/vec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/base/car_table.h"
#include "game/world/ai_vehicle.h"

namespace sky::content {

// The handle point (where the player stands to get in and is put down on getting out),
// in the car's axes, and the way the player faces there (degrees about the up axis).
Vec3 CarHandlePoint(const game::CarSpec& spec);
constexpr float kCarHandleYaw = 90.0f;  // facing the car's door, from its left side

// The skid effect a wheel makes on first ground contact (cars and bikes): grey puffs with
// their own tyre sound.
const Template* SkidTemplate();

// Builds the car standing on `ground` (world, the point under the car's middle), turned
// by `yaw` degrees, with vehicle status `status`.
GameObject& BuildCar(Scene& scene, const game::CarSpec& spec, const std::string& name, Vec3 ground, float yaw,
                     game::VehicleStatus status, Transform* parent = nullptr);

}  // namespace sky::content
