// The report's "vehicles": the car the player drives and every drivable car of the scene
// (the motorbikes: state_bikes.cpp).
//   player   null on foot; else the car whose vehicle status is Player: name (its object),
//            class (cars.json), vehicleStatus (0 off, 1 empty, 2 AI, 3 player), speed (the
//            display speed, body m/s x 2.7), gear (0 reverse, 1..), neutral, rpm (engine),
//            hp, position [x, y, z] (world metres), heading (degrees about the vertical),
//            up (the car's up axis; y near 1 means on its wheels) and wheels (front right,
//            front left, back right, back left: steer and spin in degrees, grounded)
//   cars     every car: name, class, vehicleStatus, position
//   air      every helicopter and flying car: name, class, flyingCar (a car that can fly),
//            flyingMode (a flying car in flying mode), controller (its helicopter
//            controller is on), piloted, vehicleStatus, height (world y, m), lift (the
//            lift's acceleration now, m/s^2), engineForce (full lift, m/s^2), onGround,
//            boostReserve (0..20), heading, position, hp, rotorAttached
//   rings    the names of the challenge rings still to fly through
//   boats, boat  the boats (app/state_boats.h)
#include <nlohmann/json.hpp>

#include "app/state_bikes.h"
#include "app/state_boats.h"
#include "app/state_sections.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/base/status_in_game.h"
#include "game/vehicles/car_components.h"
#include "game/vehicles/heli_rotor.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/world/ai_vehicle.h"
#include "game/vehicles/vehicle_control.h"

namespace sky::app {

namespace {

using game::VehicleControl;

nlohmann::json Triple(Vec3 v) { return {v.x, v.y, v.z}; }

std::string ClassOf(const VehicleControl& car) {
  const auto* parts = car.gameObject().GetComponent<game::CarComponents>();
  return parts ? parts->className : std::string();
}

nlohmann::json Driven(const VehicleControl& car) {
  const Transform& t = car.transform();
  nlohmann::json wheels = nlohmann::json::array();
  for (const VehicleControl::WheelComponent& w : car.wheels) {
    const WheelCollider* physics = w.wheelPhysics.get();
    wheels.push_back({{"steer", physics ? physics->steerAngle : 0.0f},
                      {"spin", w.rotation},
                      {"grounded", physics && physics->isGrounded()}});
  }
  return {{"name", car.gameObject().name()},
          {"class", ClassOf(car)},
          {"vehicleStatus", static_cast<int>(car.vehicleStatus())},
          {"speed", car.speed},
          {"gear", car.currentGear},
          {"neutral", car.NeutralGear},
          {"rpm", car.motorRPM},
          {"hp", car.status ? car.status->hp : 0.0f},
          {"position", Triple(t.position())},
          {"heading", t.eulerAngles().y},
          {"up", Triple(t.up())},
          {"wheels", std::move(wheels)}};
}

nlohmann::json Flyer(const game::HelicopterController& heli) {
  const GameObject& o = heli.gameObject();
  const Transform& t = heli.transform();
  const auto* parts = o.GetComponent<game::CarComponents>();
  const auto* record = o.GetComponent<game::AIVehicle>();
  const auto* health = o.GetComponent<game::StatusInGame>();
  bool rotorAttached = false;
  for (const auto* rotor : o.GetComponentsInChildren<game::HeliRotarTrigger>(true)) rotorAttached |= !rotor->brokenOff;
  return {{"name", o.name()},
          {"class", parts ? parts->className : std::string()},
          {"flyingCar", heli.isCarFlying},
          {"flyingMode", parts && parts->isCarFlying},
          {"controller", heli.enabled()},
          {"piloted", heli.enabled() && heli.Piloted()},
          {"vehicleStatus", record ? static_cast<int>(record->vehicleStatus) : -1},
          {"height", t.position().y},
          {"lift", heli.EngineForce() * heli.LiftShare(t.position().y)},
          {"engineForce", heli.EngineForce()},
          {"onGround", heli.grounded()},
          {"boostReserve", heli.heliPowerShifting},
          {"heading", t.eulerAngles().y},
          {"position", Triple(t.position())},
          {"hp", health ? health->hp : 0.0f},
          {"rotorAttached", rotorAttached}};
}

}  // namespace

void WriteVehiclesState(nlohmann::json& state, const StateSources& from) {
  nlohmann::json player = nullptr;
  nlohmann::json cars = nlohmann::json::array();
  for (const VehicleControl* car : from.scene.FindObjectsOfType<VehicleControl>()) {
    if (car->vehicleStatus() == game::VehicleStatus::Player && player.is_null()) player = Driven(*car);
    cars.push_back({{"name", car->gameObject().name()},
                    {"class", ClassOf(*car)},
                    {"vehicleStatus", static_cast<int>(car->vehicleStatus())},
                    {"position", Triple(car->transform().position())}});
  }
  nlohmann::json air = nlohmann::json::array();
  for (const game::HelicopterController* heli : from.scene.FindObjectsOfType<game::HelicopterController>())
    air.push_back(Flyer(*heli));
  nlohmann::json rings = nlohmann::json::array();
  for (const GameObject* ring : from.scene.FindGameObjectsWithTag("ring")) rings.push_back(ring->name());
  state["vehicles"] = {
      {"player", std::move(player)}, {"cars", std::move(cars)}, {"air", std::move(air)}, {"rings", std::move(rings)}};
  AddBikesState(state["vehicles"], from);
  WriteBoats(state["vehicles"], from.scene);
}

}  // namespace sky::app
