// What the flying tests share: the car tests' scene, a road at the city's street height, the
// helicopter and flying cars built as the city builds them (content/scenes/air_vehicles)
// from the shipped tuning, and a way to put the player's seat in one without the get-in
// walk (the vehicle's status and the pilot flag, as the get-in machine leaves them).
#pragma once

#include "content/data/game_tables.h"
#include "content/scenes/air_vehicles.h"
#include "game/base/global_constant.h"
#include "game/core/game_control.h"
#include "game/vehicles/car_components.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/world/ai_vehicle.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace sky::game::test {

class AirTest : public VehicleTest {
 protected:
  AirTest() { GameControl::FlyinControlOn = false; }
  ~AirTest() override { GameControl::FlyinControlOn = false; }

  static constexpr float kStreet = 18.6f;  // the city's road height, where the lift is tuned
  // A long flat road at the city's street height.
  void Street() { Ground({400, 1, 2100}, {0, kStreet - 0.5f, 950}, "road"); }
  // Frames with input latched as the game's frame does.
  void InputFrames(int count) {
    for (int i = 0; i < count; ++i) {
      Input::BeginFrame(Time::kPhysicsStep);
      Step();
    }
  }

  HelicopterController& Helicopter(Vec3 at = {0, kStreet, 0}) {
    GameObject& root = content::BuildHelicopter(*scene, air.helicopter, "Helicopter", at, 0);
    return *root.GetComponent<HelicopterController>();
  }
  CarComponents& FlyingCar(const std::string& name = "FlyingCar_1", Vec3 at = {0, kStreet, 0}) {
    GameObject& root = content::BuildFlyingCar(*scene, Spec(air.flyingCar.carClass), air.flyingCar, name, at, 0);
    return *root.GetComponent<CarComponents>();
  }
  // The player sits in `vehicle` (or leaves it: EmptyOn).
  static void Seat(GameObject& vehicle, bool seated) {
    vehicle.GetComponent<AIVehicle>()->vehicleStatus = seated ? VehicleStatus::Player : VehicleStatus::EmptyOn;
    GlobalConstant::IsPlayerInHeli = seated;
  }
  static float Height(const Component& c) { return c.transform().position().y; }

  AirTable air = content::LoadAirTable();
};

}  // namespace sky::game::test
