#include "app/start_place.h"

#include <cmath>
#include <string>

#include "content/city/city_info.h"
#include "content/city/city_plan.h"
#include "content/scenes/air_vehicles.h"
#include "content/scenes/harbour_boats.h"
#include "content/scenes/parked_bikes.h"
#include "content/scenes/parked_cars.h"
#include "engine/scene/scene.h"
#include "game/core/game_controller.h"

namespace sky::app {

namespace {

using content::city::CityPlan;
using content::city::PlacePoint;

// Inside a footprint nobody can walk into: a seed building or a place's closed building.
bool InsideSolidBuilding(const CityPlan& plan, Vec3 p) {
  for (const auto& b : plan.buildings)
    if (b.footprint.Contains(p.x, p.z)) return true;
  for (const auto& s : plan.specials)
    if (!s.hollow && s.footprint.Contains(p.x, p.z)) return true;
  return false;
}

// "<Pool>Edge": on the deck at the middle of the pool's north side, facing the water to
// the south (the way the play's first view looks, so "forward" swims across).
bool PoolEdge(const CityPlan& plan, std::string_view name, StartSpot& spot) {
  constexpr std::string_view kSuffix = "Edge";
  if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
  const std::string_view pool = name.substr(0, name.size() - kSuffix.size());
  for (const auto& p : plan.pools) {
    if (p.name != pool) continue;
    spot.position = {p.rect.centre().x, plan.pavementY(), p.rect.z1 + 1.2f};
    spot.yaw = 180;
    return true;
  }
  return false;
}

std::string PlaceNames(const CityPlan& plan) {
  std::string out;
  for (const PlacePoint& p : plan.places) out += (out.empty() ? "" : ", ") + p.name;
  return out;
}

}  // namespace

bool FindStartSpot(std::string_view name, StartSpot& spot, std::string& error) {
  const content::city::CityInfo* city = content::city::CityInfo::Current();
  if (!city || !city->plan) {
    error = "--start-at needs a scene with the city";
    return false;
  }
  const CityPlan& plan = *city->plan;
  // A parked car's name stands the player beside its driver's door, facing it.
  if (content::ParkedCarHandle(plan, name, spot.position, spot.yaw)) return true;
  // A parked bike's name stands the player beside its left side, facing it.
  if (content::ParkedBikeHandle(plan, name, spot.position, spot.yaw)) return true;
  // So does the helicopter's name ("Helicopter", on the helipad) and a flying car's.
  if (content::AirVehicleHandle(plan, name, spot.position, spot.yaw)) return true;
  // The pier by the boats, and each boat's handle point.
  if (content::HarbourStart(plan, name, spot.position, spot.yaw)) return true;
  if (PoolEdge(plan, name, spot)) return true;
  // "Mission<N>": that mission's spawn (Mission0 is on the avenue), facing its target.
  for (const content::city::MissionStart& m : plan.missions)
    if (name == "Mission" + std::to_string(m.mission)) {
      spot.position = m.spawn;
      const Vec3 to = m.target - m.spawn;
      spot.yaw = std::atan2(to.x, to.z) * 57.29578f;
      return true;
    }
  const PlacePoint* point = plan.FindPlace(name);
  if (!point) {
    error = "no place named \"" + std::string(name) + "\" (the city has: " + PlaceNames(plan) +
            ", the parked cars ParkedCar0.., the parked bikes ParkedBike0.., Helicopter, FlyingCar_1, FlyingCar_2, Pier, the boats Boat0.., each "
            "pool's <Pool>Edge and the mission starts Mission0..)";
    return false;
  }
  if (InsideSolidBuilding(plan, point->position))
    if (const PlacePoint* door = plan.FindPlace(point->place + "Door")) point = door;
  spot.position = point->position;
  spot.yaw = point->yaw;
  return true;
}

bool SetStartPlace(Scene& scene, std::string_view name, std::string& error) {
  StartSpot spot;
  if (!FindStartSpot(name, spot, error)) return false;
  auto* controller = scene.FindObjectOfType<game::GameController>();
  if (!controller) {
    error = "the scene \"" + scene.sceneName() + "\" spawns no player to start at \"" + std::string(name) + "\"";
    return false;
  }
  controller->startOverride = game::GameController::StartPlacement{spot.position, spot.yaw};
  return true;
}

}  // namespace sky::app
