// Where the city's parked cars stand and which class each is: car 0, the one a fresh
// player owns, at the far kerb of the avenue by the first mission's start (its driver's
// door to the pavement, the long avenue north ahead); one on each car stand of the showroom;
// a few in the car park. Each car is an object named "ParkedCar<k>", switched off.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/city/city_plan.h"
#include "engine/math/vec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/base/car_table.h"

namespace sky::content {

struct ParkedCarSpot {
  std::string name;      // "ParkedCar<k>"
  std::string carClass;  // a class of cars.json
  Vec3 ground;           // world: the point under the car's middle
  float yaw = 0;         // degrees: the way the car faces
};

std::vector<ParkedCarSpot> ParkedCarSpots(const city::CityPlan& plan, const game::CarTable& cars);

// The world point beside the parked car's driver's door and the way to face it there,
// for starting a play at the car; false when no car has that name.
bool ParkedCarHandle(const city::CityPlan& plan, std::string_view name, Vec3& position, float& yaw);

// The parked cars, each a root object of the scene (a car's root is the vehicle), in car
// number order.
std::vector<GameObject*> BuildParkedCars(Scene& scene, const city::CityPlan& plan);

}  // namespace sky::content
