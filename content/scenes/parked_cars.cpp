#include "content/scenes/parked_cars.h"

#include <cmath>

#include "content/data/game_tables.h"
#include "content/scenes/car_builder.h"
#include "engine/core/log.h"
#include "engine/math/quat.h"
#include "engine/scene/transform.h"

namespace sky::content {

namespace {

constexpr float kKerbGap = 0.35f;      // m between a kerbside car and the kerb
constexpr float kAheadOfStart = 14.0f; // m from the first start to car 0, up the avenue
constexpr float kStandTop = 0.25f;     // m, the showroom stands' platforms

// Classes by stand and by car park bay.
constexpr const char* kStandClasses[] = {"Taxi", "PoliceCar", "SportsCar", "Van"};
constexpr int kParkingBays[] = {0, 3, 6, 9};
constexpr const char* kParkingClasses[] = {"SmallCar", "Taxi", "Van", "SportsCar"};

float WidthOf(const game::CarTable& cars, const std::string& name) {
  const game::CarSpec* spec = game::FindCar(cars, name);
  return spec ? spec->bodySize.x : 1.8f;
}

// Car 0: at the far kerb of the north-south street nearest the first start, a little
// north of it, its left (driver's) side at the pavement, so it faces up the street: on the
// avenue that is its long straight run north through the city.
bool KerbsideCar(const city::CityPlan& plan, const game::CarTable& cars, ParkedCarSpot& spot) {
  if (plan.missions.empty()) return false;
  const city::GridSpec& grid = plan.layout.grid;
  const Vec3 start = plan.missions.front().spawn;
  const float column = std::round((start.x - grid.origin.x) / grid.pitch());
  const float street = grid.streetX(static_cast<int>(column));
  const float side = start.x >= street ? 1.0f : -1.0f;  // the start's side of the street
  const float kerb = street - side * grid.carriageway * 0.5f;
  spot.name = "ParkedCar0";
  spot.carClass = "SmallCar";
  const float x = kerb + side * (kKerbGap + WidthOf(cars, spot.carClass) * 0.5f);
  spot.ground = {x, plan.groundY(), start.z + kAheadOfStart};
  spot.yaw = side > 0 ? 0.0f : 180.0f;
  return true;
}

}  // namespace

std::vector<ParkedCarSpot> ParkedCarSpots(const city::CityPlan& plan, const game::CarTable& cars) {
  std::vector<ParkedCarSpot> spots;
  ParkedCarSpot first;
  if (KerbsideCar(plan, cars, first)) spots.push_back(first);
  auto add = [&](const std::string& place, const char* carClass, float rise) {
    const city::PlacePoint* point = plan.FindPlace(place);
    if (!point) return;
    spots.push_back({"ParkedCar" + std::to_string(spots.size()), carClass, point->position + Vec3{0, rise, 0},
                     point->yaw});
  };
  for (int k = 0; k < 4; ++k) add("CarStand" + std::to_string(k), kStandClasses[k], kStandTop);
  for (int k = 0; k < 4; ++k) add("ParkingSpot" + std::to_string(kParkingBays[k]), kParkingClasses[k], 0);
  return spots;
}

bool ParkedCarHandle(const city::CityPlan& plan, std::string_view name, Vec3& position, float& yaw) {
  const game::CarTable cars = LoadCarTable();
  for (const ParkedCarSpot& spot : ParkedCarSpots(plan, cars)) {
    if (spot.name != name) continue;
    const game::CarSpec* spec = game::FindCar(cars, spot.carClass);
    const game::CarSpec fallback = game::MinimalCarTable().front();
    const Quat turn = Quat::Euler(0, spot.yaw, 0);
    position = spot.ground + turn * CarHandlePoint(spec ? *spec : fallback);
    yaw = spot.yaw + kCarHandleYaw;
    return true;
  }
  return false;
}

std::vector<GameObject*> BuildParkedCars(Scene& scene, const city::CityPlan& plan) {
  const game::CarTable cars = LoadCarTable();
  std::vector<GameObject*> roots;
  for (const ParkedCarSpot& spot : ParkedCarSpots(plan, cars)) {
    const game::CarSpec* spec = game::FindCar(cars, spot.carClass);
    if (!spec) {
      log::Warning("parked cars: no car class \"" + spot.carClass + "\" in cars.json; " + spot.name +
                   " takes the first class");
      spec = &cars.front();
    }
    roots.push_back(&BuildCar(scene, *spec, spot.name, spot.ground, spot.yaw, game::VehicleStatus::EmptyOff));
  }
  return roots;
}

}  // namespace sky::content
