// Where the city's pickups lie: health bags, stamina drinks and money scattered over the
// pavements, parks, plazas and the promenade of the whole city, a few in every district,
// each on open walkable ground (off the road, clear of buildings, water, street furniture
// and the places' doors and counters). Drawn from the city's seed, so a seed always gives
// the same spots. Any thread.
#pragma once

#include <string>
#include <vector>

#include "content/city/city_plan.h"
#include "engine/math/vec.h"

namespace sky::content {

struct PickupSpot {
  std::string tag;  // "healthBag", "staminaPickup" or "money"
  Vec3 foot;        // world: the ground under the pickup
};

std::vector<PickupSpot> PlanPickupSpots(const city::CityPlan& plan);

}  // namespace sky::content
