/*
 * Names the city's layers and tells the physics world which of them pass through each other.
 * RegisterCityLayers and LayersCollide both read CityCollisionMatrix, so the two follow one list.
 */
#include "content/city/city_layers.h"

#include "engine/physics/physics_queries.h"

namespace sky::content::city {

void RegisterCityLayers() {
  layers::SetName(kWaypointLayer, "Waypoints");
  layers::SetName(kBuildingLayer, "Buildings");
  layers::SetName(kTriggerLayer, "Triggers");
  layers::SetName(kVehicleLayer, "Vehicles");
  layers::SetName(kPeopleLayer, "People");
  // Only listed pairs are set, so a pair taken off the list keeps whatever setting the physics
  // world already has.
  for (const LayerPair& p : CityCollisionMatrix()) Physics::SetLayerCollision(p.a, p.b, p.collide);
}

std::vector<LayerPair> CityCollisionMatrix() {
  std::vector<LayerPair> pairs;
  for (int other : {layers::kDefault, layers::kTransparentFX, layers::kIgnoreRaycast, layers::kWater, layers::kUI,
                    kWaypointLayer, kBuildingLayer, kTriggerLayer, kVehicleLayer, kPeopleLayer})
    pairs.push_back({kWaypointLayer, other, false});
  pairs.push_back({kVehicleLayer, kPeopleLayer, false});
  pairs.push_back({kTriggerLayer, kTriggerLayer, false});
  pairs.push_back({kTriggerLayer, kBuildingLayer, false});
  pairs.push_back({kTriggerLayer, kWaterLayer, false});
  pairs.push_back({kBuildingLayer, kBuildingLayer, false});
  return pairs;
}

bool LayersCollide(int a, int b) {
  // Each pair is stored one way round, so both orders are compared; an unlisted pair meets.
  for (const LayerPair& p : CityCollisionMatrix())
    if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return p.collide;
  return true;
}

}  // namespace sky::content::city
