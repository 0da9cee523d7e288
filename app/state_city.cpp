// The report's "city": its size and where each of its places is (null without a city).
#include <nlohmann/json.hpp>

#include "app/state_sections.h"
#include "content/city/city_report.h"

namespace sky::app {

void WriteCityState(nlohmann::json& state, const StateSources&) {
  const content::city::CityReport r = content::city::ReportCity();
  if (!r.present) {
    state["city"] = nullptr;
    return;
  }
  nlohmann::json places = nlohmann::json::object();
  for (const auto& [name, p] : r.places) places[name] = {p.x, p.y, p.z};
  state["city"] = {{"layout", r.layout},         {"seed", r.seed},
                   {"blocks", r.blocks},         {"buildings", r.buildings},
                   {"waypoints", r.waypoints},   {"spawn_waypoints", r.spawnWaypoints},
                   {"junctions", r.junctions},   {"traffic_lights", r.trafficLights},
                   {"nav_polygons", r.navPolygons}, {"lamp_lights", r.lampLights},
                   {"places", places}};
}

}  // namespace sky::app
