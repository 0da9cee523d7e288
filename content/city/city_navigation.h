// The ground people walk in the city, as triangles with a navigation area each: sidewalks,
// parks, plazas, the promenade, the pier and the interiors are walkable (area 1), the
// roads walkable at a higher cost (area 2); buildings, pools and the sea are left out.
// This is what the city's navigation mesh is built from. Any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "content/city/city_plan.h"
#include "engine/math/vec.h"
#include "engine/nav/nav_build_input.h"

namespace sky::content::city {

// The zebra crossings' navigation area: walkable at cost 1 like the pavements (the roads
// round them cost 3).
inline constexpr int kCrossingArea = 3;

class CityInfo;

struct WalkableMesh {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle; front faces point up
  std::vector<uint8_t> areas;     // one per triangle: kWalkableArea, kRoadArea (engine/nav/nav_areas.h) or kCrossingArea

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  // The area of the triangle under (x, z), or -1 when no triangle covers it.
  int AreaAt(float x, float z) const;
};

WalkableMesh CityWalkableMesh(const CityPlan& plan);

// The navigation build input of the city (the walkable mesh with the engine's settings).
NavBuildInput CityNavInput(const CityPlan& plan);

// A key for cached navigation meshes of this city: the layout's hash, the seed and the
// build input.
uint64_t CityNavKey(const CityPlan& plan, const NavBuildInput& input);

// When the scene runs a navigation system: loads the city's mesh from the cache file in
// the data folder (`city_nav_<key>.bin` beside the preference store), or builds it and
// writes the cache, and gives it to the system; sets info.navPolygons. Without a
// navigation system nothing is built.
void AttachCityNavigation(CityInfo& info);

}  // namespace sky::content::city
