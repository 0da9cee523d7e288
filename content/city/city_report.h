// What the state report says about the running city: its size and where each place is.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/vec.h"

namespace sky::content::city {

struct CityReport {
  bool present = false;     // the scene has a city
  std::string layout;       // the layout's name
  uint64_t seed = 0;
  int blocks = 0;           // street blocks (an area of several cells counts once)
  int buildings = 0;        // the seed's buildings and the places' own
  int waypoints = 0;        // road waypoints, junction centres included
  int junctions = 0;
  int spawnWaypoints = 0;   // waypoints traffic may appear at
  int trafficLights = 0;
  int navPolygons = 0;      // 0 while the city has no navigation mesh
  int lampLights = 0;       // street lamps that shine
  std::vector<std::pair<std::string, Vec3>> places;  // every named place and point, by name
};

CityReport ReportCity();

}  // namespace sky::content::city
