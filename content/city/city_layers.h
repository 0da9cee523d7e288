// The physics and drawing layers the city puts its objects on, their names, and which
// layers' shapes meet (the collision matrix the physics world is given):
//
//   layer          number  holds                                     meets
//   Default             0  ground, roads, props                      all but Waypoints
//   Water               4  "water" volumes over the sea, the sea     all but Waypoints, Triggers
//   Waypoints           8  spawn-capable traffic waypoints' shapes   nothing (found by overlaps)
//   Buildings           9  buildings, walls: line-of-sight blockers  all but Waypoints, Triggers,
//                                                                   Buildings
//   Triggers           10  the places' trigger volumes ("pool",      all but Waypoints, Water,
//                          "GunShopingPoint", doors, stands, zones)  Buildings, Triggers
//   Vehicles           11  cars' and bikes' bodies                   all but Waypoints, People
//   People             12  the city's people: the walking body and   all but Waypoints, Vehicles
//                          the bones of one fallen
//
// People and vehicles never push each other: a person can neither lift, drop nor throw a
// car, nor a car shove a person about; a car running into someone is felt through the
// person's hit volume (a trigger on Default) instead. Wheels look for the ground past
// kWheelGroundMask, which leaves the people out, so no wheel ever stands on a person.
//
// Cameras keep the player in view past kLineOfSightMask; traffic spawns at shapes on
// kWaypointMask. Main thread only (SetName).
#pragma once

#include <vector>

#include "engine/scene/layers.h"

namespace sky::content::city {

inline constexpr int kWaypointLayer = 8;
inline constexpr int kBuildingLayer = 9;
inline constexpr int kTriggerLayer = 10;
inline constexpr int kWaterLayer = layers::kWater;
inline constexpr int kVehicleLayer = 11;
inline constexpr int kPeopleLayer = 12;

inline constexpr LayerMask kWaypointMask = layers::Mask(kWaypointLayer);
inline constexpr LayerMask kLineOfSightMask = layers::Mask(kBuildingLayer);
inline constexpr LayerMask kWheelGroundMask = layers::kDefaultRaycastLayers & ~layers::Mask(kPeopleLayer);

struct LayerPair {
  int a, b;
  bool collide;
};

// Names the layers and gives the physics world the matrix (idempotent).
void RegisterCityLayers();
// Every pair of the layers above that must not meet (the rest meet).
std::vector<LayerPair> CityCollisionMatrix();
// Whether two layers' shapes meet under the matrix.
bool LayersCollide(int a, int b);

}  // namespace sky::content::city
