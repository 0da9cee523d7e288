// The city's scripted cars: each drives its own fixed round of a street block on a route
// of waypoints (CarPath), clockwise in the right-hand lane, rounding the corners on curves
// and pulling up for a few seconds halfway along one side. They are moved, not driven: a
// kinematic body that pushes what it meets, a car's body and wheels to look at, and no
// get-in handle. Each is a root named "RouteCar<k>" with its waypoints under
// "RouteCar<k>Nodes". Main thread only.
#pragma once

#include <string>
#include <vector>

#include "content/city/city_plan.h"
#include "engine/math/vec.h"
#include "engine/scene/scene.h"

namespace sky::content {

struct RouteCarPlan {
  std::string name;             // "RouteCar<k>"
  std::string carClass;         // a class of cars.json
  std::vector<Vec3> corners;    // world, on the road: the block's corners in driving order
  float speed = 9;              // m/s
};

// The rounds that fit the city: blocks whose four sides are all road.
std::vector<RouteCarPlan> RouteCarPlans(const city::CityPlan& plan);

void BuildRouteCars(Scene& scene, const city::CityPlan& plan);

}  // namespace sky::content
