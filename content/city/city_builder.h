// Puts a planned city into a scene: ground, roads and their paint, buildings (tagged
// "Building"), the places with their volumes and points, street furniture (breakables
// tagged "lightProps"), pools, the sea and its "water" volumes, the road network's
// waypoints and traffic lights, the landmark wheel with its level cabins, and on the "City"
// object the FallRecovery that puts back bodies fallen out of the world. Layers are named
// first (city_layers.h). Returns the "City" object's CityInfo. Main thread only.
#pragma once

#include <memory>

#include "content/city/city_info.h"
#include "content/city/city_plan.h"

namespace sky {
class Scene;
}

namespace sky::content::city {

CityInfo& BuildCity(Scene& scene, std::shared_ptr<const CityPlan> plan);

// The city seed the game plays (the app sets it from --seed; 1 until then).
void SetCitySeed(uint64_t seed);
uint64_t CitySeed();

// Plans the active layout with the city seed and builds it (what the gameplay scene does).
CityInfo& BuildGameCity(Scene& scene);

}  // namespace sky::content::city
