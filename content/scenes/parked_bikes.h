// Where the city's parked motorbikes stand and which class each is: bike 0 on the
// pavement beside car 0 (the one by the first mission's start), a few metres ahead of it,
// between the trees and the buildings, facing up the avenue as car 0 does, switched off;
// two more in bays of the car park the cars leave free, each with its AI rider on it,
// waiting with the engine running (taking one throws the rider off). Each bike is an
// object named "ParkedBike<k>". Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/city/city_plan.h"
#include "engine/math/vec.h"
#include "engine/scene/scene.h"

namespace sky::content {

struct ParkedBikeSpot {
  std::string name;       // "ParkedBike<k>"
  std::string bikeClass;  // a class of bikes.json
  Vec3 ground;            // world: the point under the bike's middle
  float yaw = 0;          // degrees: the way the bike faces
};

std::vector<ParkedBikeSpot> ParkedBikeSpots(const city::CityPlan& plan);

// The world point beside the parked bike's left side and the way to face it there, for
// starting a play at the bike; false when no bike has that name.
bool ParkedBikeHandle(const city::CityPlan& plan, std::string_view name, Vec3& position, float& yaw);

// The parked bikes, each a root object of the scene.
void BuildParkedBikes(Scene& scene, const city::CityPlan& plan);

}  // namespace sky::content
