// What flies in the city: the player's helicopter on the helipad at the pier head (tag
// "PlayerHeli", a "HandleTriggerHeli" volume by its door), the two flying cars
// "FlyingCar_1" and "FlyingCar_2" on the harbour promenade (cars of the flying-car class
// with a helicopter controller, wings, guns and the crash rule), and five challenge rings
// over the harbour (trigger volumes tagged "ring"). Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/city/city_plan.h"
#include "engine/math/vec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/base/air_table.h"
#include "game/base/car_table.h"

namespace sky::content {

struct AirSpot {
  std::string name;  // the object's name
  Vec3 ground;       // world: the point under its middle (a ring: its centre)
  float yaw = 0;     // degrees: the way it faces
};

struct AirSpots {
  AirSpot helicopter;
  std::vector<AirSpot> flyingCars;
  std::vector<AirSpot> rings;
};

AirSpots AirVehicleSpots(const city::CityPlan& plan);

// The point beside the door of "Helicopter", "FlyingCar_1" or "FlyingCar_2" and the way
// to face it there, for starting a play at it; false for other names.
bool AirVehicleHandle(const city::CityPlan& plan, std::string_view name, Vec3& position, float& yaw);

// The explosion a flying car leaves: a fireball, its sound, and a push on the bodies round it.
const Template* CarExplosionTemplate();

GameObject& BuildHelicopter(Scene& scene, const game::HelicopterSpec& spec, const std::string& name, Vec3 ground,
                            float yaw);
GameObject& BuildFlyingCar(Scene& scene, const game::CarSpec& car, const game::FlyingCarSpec& flying,
                           const std::string& name, Vec3 ground, float yaw);
GameObject& BuildRing(Scene& scene, const std::string& name, Vec3 centre, float yaw);

void BuildAirVehicles(Scene& scene, const city::CityPlan& plan);

}  // namespace sky::content
