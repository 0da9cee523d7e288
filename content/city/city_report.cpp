/*
 * Flattens the running city into plain values: most figures come from its plan, while navPolygons
 * and lampLights are read from the CityInfo itself. The report owns its strings and list, so it
 * holds no pointers into the city.
 */
#include "content/city/city_report.h"

#include "content/city/city_info.h"

namespace sky::content::city {

CityReport ReportCity() {
  CityReport r;
  CityInfo* city = CityInfo::Current();
  // A city without a plan counts as no city: the default report, with present false, goes back.
  if (!city || !city->plan) return r;
  const CityPlan& plan = *city->plan;
  r.present = true;
  r.layout = plan.layout.name;
  r.seed = plan.seed;
  r.blocks = plan.blocks;
  r.buildings = static_cast<int>(plan.buildings.size() + plan.specials.size());
  r.waypoints = static_cast<int>(plan.roads.waypoints.size());
  r.junctions = static_cast<int>(plan.roads.junctions.size());
  r.spawnWaypoints = plan.roads.spawnPointCount();
  r.trafficLights = static_cast<int>(plan.roads.lights.size());
  r.navPolygons = city->navPolygons;
  r.lampLights = city->lampLights;
  for (const PlacePoint& p : plan.places) r.places.emplace_back(p.name, p.position);
  return r;
}

}  // namespace sky::content::city
