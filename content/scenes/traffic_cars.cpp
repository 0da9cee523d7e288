#include "content/scenes/traffic_cars.h"

#include <string>

#include "content/city/city_layers.h"
#include "content/data/game_tables.h"
#include "content/scenes/bike_builder.h"
#include "content/scenes/car_builder.h"
#include "content/scenes/car_driver.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_control.h"
#include "game/world/ai_vehicle.h"
#include "game/world/create_ai.h"
#include "game/world/traffic_engine_sounds.h"

namespace sky::content {

namespace {

constexpr const char* kTrafficClasses[] = {"SmallCar", "Taxi", "Van", "SportsCar"};
constexpr int kMaxTrafficCars = 34;     // alive at once
constexpr float kForwardSpeed = 25;     // cruising throttle x 50 (half throttle)
constexpr float kCruiseSpeed = 30;      // display speed, about 40 km/h
constexpr float kRayUnit = 1.5f;        // m: the rays' length unit (the ray ahead is 15 m)
constexpr float kRayHeight = 0.6f;      // m above the ground, the rays' origin
constexpr float kRayAhead = 0.15f;      // m past the front bumper
constexpr float kSpawnRound = 0.5f;     // s between spawn rounds
constexpr float kBikeFullSteer = 80;    // degrees of heading error a rider meets with full bars (a driver: 60)
constexpr float kBikeTurnSlow = 10;     // degrees of heading error from which a rider rolls off the throttle

// What every traffic vehicle's AI shares: the cruising throttle and speed, the rays' origin
// just ahead of its front (`front` m from its middle) and what the rays see.
void SetUpDriving(Scene& s, GameObject& vehicle, float front) {
  GameObject& rays = s.CreateObject("RaycastPoint", &vehicle.transform());
  rays.transform().setLocalPosition({0, kRayHeight, front + kRayAhead});
  auto* ai = vehicle.GetComponent<game::AIVehicle>();
  ai->raycastPoint = &rays;
  ai->forwardSpeed = kForwardSpeed;
  ai->cruiseSpeed = kCruiseSpeed;
  ai->rayCastLentgh = kRayUnit;
  // The player's shapes lie on the ignore-ray layer (the aim ray passes through them);
  // a vehicle must still see the player ahead, so that layer is added on purpose.
  ai->layerMask = (layers::kDefaultRaycastLayers | layers::Mask(layers::kIgnoreRaycast)) & ~city::kWaypointMask &
                  ~layers::Mask(city::kTriggerLayer);
}

GameObject& TrafficCar(Scene& s, const game::CarSpec& spec, Vec3 ground, float yaw) {
  GameObject& car = BuildCar(s, spec, spec.name, ground, yaw, game::VehicleStatus::AI);
  SeatNpcDriver(s, car);  // pulled out when the player takes the car
  SetUpDriving(s, car, spec.bodySize.z * 0.5f);
  // Thirty engines and their wheels' skids would take every voice the mixer has: only the
  // nearest few engines sound (TrafficEngineSounds), and traffic lays no skid effects.
  if (auto* control = car.GetComponent<game::VehicleControl>()) {
    if (control->carSounds.IdleEngine) control->carSounds.IdleEngine->playOnAwake = false;
    control->carParticles.brakeParticleTemplate = nullptr;
  }
  return car;
}

// A motorbike with its AI rider on (thrown off when the player takes the bike). Its short
// wheelbase bends it much more sharply than a car for the same bars, so its rider steers
// more gently for the same heading error, and rolls into a sharp turn off the throttle
// (the engine braking it) where a driver only eases off: the bike holds its lane and
// comes round a corner without running wide onto the pavement.
}  // namespace

GameObject& BuildTrafficBike(Scene& s, const game::BikeSpec& spec, Vec3 ground, float yaw) {
  GameObject& bike = BuildBike(s, spec, spec.name, ground, yaw, game::VehicleStatus::AI, true);
  SetUpDriving(s, bike, spec.wheelBase * 0.5f + spec.wheelRadius);
  auto* ai = bike.GetComponent<game::AIVehicle>();
  ai->fullSteerAngle = kBikeFullSteer;
  ai->turnSlowAngle = kBikeTurnSlow;
  ai->turnThrottle = 0;
  if (auto* control = bike.GetComponent<game::BikeControl>()) {
    if (control->bikeSounds.IdleEngine) control->bikeSounds.IdleEngine->playOnAwake = false;
    control->bikeParticles.brakeParticleTemplate = nullptr;
  }
  return bike;
}

void SetUpTraffic(GameObject& holder, game::AIContoller& manager) {
  const game::CarTable cars = LoadCarTable();
  manager.maxVehicles = kMaxTrafficCars;
  for (const char* name : kTrafficClasses) {
    const game::CarSpec* found = game::FindCar(cars, name);
    if (!found) continue;
    const game::CarSpec spec = *found;
    manager.vehicleTemplates.push_back(
        [spec](Scene& s, Vec3 ground, float yaw) -> GameObject& { return TrafficCar(s, spec, ground, yaw); });
  }
  holder.AddComponent<game::TrafficEngineSounds>();
  auto& spawner = holder.AddComponent<game::CreateAI>();
  spawner.nodeMask = city::kWaypointMask;
  spawner.InstantiateTime = kSpawnRound;
}

}  // namespace sky::content
