// The motorbikes in the report's "vehicles":
//   player   (when the player rides a bike, in place of null) the bike: kind "bike", name,
//            class (bikes.json), vehicleStatus, speed (display speed), gear, neutral, rpm,
//            hp, position, heading, up (the physics body's up axis; it never rolls), lean
//            (degrees the visible body leans, positive to the right), wheelie (degrees the
//            nose is up), boost (reserve 0..100), boosting, and wheels (front, rear: steer
//            and spin in degrees, grounded)
//   bikes    every bike: name, class, vehicleStatus, position, speed, lean, wheelie, rider
//            (an AI rider sits on it)
#include <nlohmann/json.hpp>

#include "app/state_bikes.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/base/status_in_game.h"
#include "game/vehicles/bike_components.h"
#include "game/vehicles/bike_control.h"

namespace sky::app {

namespace {

using game::BikeControl;

nlohmann::json Triple(Vec3 v) { return {v.x, v.y, v.z}; }

std::string ClassOf(const BikeControl& bike) {
  const auto* parts = bike.gameObject().GetComponent<game::BikeComponents>();
  return parts ? parts->className : std::string();
}

float Lean(const BikeControl& bike) { return -bike.MotorRotation; }

nlohmann::json Ridden(const BikeControl& bike) {
  const Transform& t = bike.transform();
  nlohmann::json wheels = nlohmann::json::array();
  for (const BikeControl::WheelComponent& w : bike.wheels) {
    const WheelCollider* physics = w.wheelPhysics.get();
    wheels.push_back({{"steer", physics ? physics->steerAngle : 0.0f},
                      {"spin", w.rotation},
                      {"grounded", physics && physics->isGrounded()}});
  }
  const auto* hp = bike.gameObject().GetComponent<game::StatusInGame>();
  return {{"kind", "bike"},
          {"name", bike.gameObject().name()},
          {"class", ClassOf(bike)},
          {"vehicleStatus", static_cast<int>(bike.vehicleStatus())},
          {"speed", bike.speed},
          {"gear", bike.currentGear},
          {"neutral", bike.NeutralGear},
          {"rpm", bike.motorRPM},
          {"hp", hp ? hp->hp : 0.0f},
          {"position", Triple(t.position())},
          {"heading", t.eulerAngles().y},
          {"up", Triple(t.up())},
          {"lean", Lean(bike)},
          {"wheelie", bike.Wheelie},
          {"boost", bike.powerShift},
          {"boosting", bike.shifting},
          {"wheels", std::move(wheels)}};
}

}  // namespace

void AddBikesState(nlohmann::json& vehicles, const StateSources& from) {
  nlohmann::json bikes = nlohmann::json::array();
  for (const BikeControl* bike : from.scene.FindObjectsOfType<BikeControl>()) {
    if (bike->vehicleStatus() == game::VehicleStatus::Player && vehicles["player"].is_null())
      vehicles["player"] = Ridden(*bike);
    const auto* parts = bike->gameObject().GetComponent<game::BikeComponents>();
    bikes.push_back({{"name", bike->gameObject().name()},
                     {"class", ClassOf(*bike)},
                     {"vehicleStatus", static_cast<int>(bike->vehicleStatus())},
                     {"position", Triple(bike->transform().position())},
                     {"speed", bike->speed},
                     {"lean", Lean(*bike)},
                     {"wheelie", bike->Wheelie},
                     {"rider", parts && parts->driver}});
  }
  vehicles["bikes"] = std::move(bikes);
}

}  // namespace sky::app
