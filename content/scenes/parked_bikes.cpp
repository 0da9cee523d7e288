#include "content/scenes/parked_bikes.h"

#include "content/data/game_tables.h"
#include "content/scenes/bike_builder.h"
#include "content/scenes/parked_cars.h"
#include "engine/core/log.h"
#include "engine/math/quat.h"

namespace sky::content {

namespace {

constexpr float kAheadOfCar = 7.0f;   // m from car 0's middle on to bike 0's
constexpr float kInFromKerb = 2.6f;   // m from the kerb in to bike 0's centre line (trees stand at 1.7)
constexpr float kCarKerbGap = 0.35f;  // m between car 0 and its kerb (parked_cars.cpp)
constexpr int kParkingBays[] = {1, 4};  // bays the parked cars leave free
constexpr const char* kBayClasses[] = {"SportBike", "StreetBike"};

}  // namespace

std::vector<ParkedBikeSpot> ParkedBikeSpots(const city::CityPlan& plan) {
  std::vector<ParkedBikeSpot> spots;
  const game::CarTable cars = LoadCarTable();
  const std::vector<ParkedCarSpot> parkedCars = ParkedCarSpots(plan, cars);
  if (!parkedCars.empty() && parkedCars.front().name == "ParkedCar0") {
    const ParkedCarSpot& car = parkedCars.front();
    const game::CarSpec* spec = game::FindCar(cars, car.carClass);
    const float carHalfWidth = (spec ? spec->bodySize.x : 1.8f) * 0.5f;
    const Quat turn = Quat::Euler(0, car.yaw, 0);
    // Car 0's left side is at its kerb: the bike stands up on that pavement, between the
    // line of trees and the buildings, out of the traffic's way, facing as car 0 does.
    const Vec3 ontoPavement = turn * Vec3{-1, 0, 0};
    const float carCentre = kCarKerbGap + carHalfWidth;  // from car 0's kerb
    Vec3 ground = car.ground + ontoPavement * (carCentre + kInFromKerb) + turn * Vec3::forward() * kAheadOfCar;
    ground.y = plan.SurfaceHeightAt(ground.x, ground.z);
    spots.push_back({"ParkedBike0", "StreetBike", ground, car.yaw});
  }
  for (size_t k = 0; k < std::size(kParkingBays); ++k) {
    const city::PlacePoint* bay = plan.FindPlace("ParkingSpot" + std::to_string(kParkingBays[k]));
    if (!bay) continue;
    spots.push_back({"ParkedBike" + std::to_string(spots.size()), kBayClasses[k], bay->position, bay->yaw});
  }
  return spots;
}

bool ParkedBikeHandle(const city::CityPlan& plan, std::string_view name, Vec3& position, float& yaw) {
  const game::BikeTable bikes = LoadBikeTable();
  for (const ParkedBikeSpot& spot : ParkedBikeSpots(plan)) {
    if (spot.name != name) continue;
    const game::BikeSpec* spec = game::FindBike(bikes, spot.bikeClass);
    const game::BikeSpec fallback = game::MinimalBikeTable().front();
    position = spot.ground + Quat::Euler(0, spot.yaw, 0) * BikeHandlePoint(spec ? *spec : fallback);
    yaw = spot.yaw + kBikeHandleYaw;
    return true;
  }
  return false;
}

void BuildParkedBikes(Scene& scene, const city::CityPlan& plan) {
  const game::BikeTable bikes = LoadBikeTable();
  for (const ParkedBikeSpot& spot : ParkedBikeSpots(plan)) {
    const game::BikeSpec* spec = game::FindBike(bikes, spot.bikeClass);
    if (!spec) {
      log::Warning("parked bikes: no bike class \"" + spot.bikeClass + "\" in bikes.json; " + spot.name +
                   " takes the first class");
      spec = &bikes.front();
    }
    // The car park's bikes have their riders on, waiting with the engine running: taking
    // one throws its rider off.
    const bool rider = spot.name != "ParkedBike0";
    BuildBike(scene, *spec, spot.name, spot.ground, spot.yaw, rider ? game::VehicleStatus::AI : game::VehicleStatus::EmptyOff,
              rider);
  }
}

}  // namespace sky::content
