// What the car tests share: the physics tests' scene and clock, a long flat road (top at
// y = 0, from z = -100 to 2000) and cars of the shipped classes built as the city builds
// them (content/scenes/car_builder), motorbikes the same way (bike_builder), with the AI's
// inputs as the pedals.
#pragma once

#include <string>

#include "content/data/game_tables.h"
#include "content/scenes/bike_builder.h"
#include "content/scenes/car_builder.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "game/base/global_constant.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_control.h"
#include "game/world/ai_vehicle.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sky::game::test {

class VehicleTest : public sky::test::PhysicsTest {
 protected:
  VehicleTest() {
    Input::Reset();
    GlobalConstant::ResetToInitialValues();
  }
  ~VehicleTest() override { Input::Reset(); }

  void Road() { Ground({400, 1, 2100}, {0, -0.5f, 950}, "road"); }

  const CarSpec& Spec(const std::string& name) {
    const CarSpec* spec = FindCar(cars, name);
    EXPECT_NE(spec, nullptr) << name;
    return spec ? *spec : cars.front();
  }

  // A car of class `name` on the road at `at` (ground point), facing +z.
  VehicleControl& Car(const std::string& name, VehicleStatus status, Vec3 at = {}, float yaw = 0) {
    GameObject& root = content::BuildCar(*scene, Spec(name), name, at, yaw, status);
    return *root.GetComponent<VehicleControl>();
  }

  // A motorbike of class `name` (bikes.json) on the road at `at`, facing +z.
  BikeControl& Bike(const std::string& name, VehicleStatus status, Vec3 at = {}, float yaw = 0, bool rider = false) {
    const BikeSpec* spec = FindBike(bikes, name);
    EXPECT_NE(spec, nullptr) << name;
    GameObject& root = content::BuildBike(*scene, spec ? *spec : bikes.front(), name, at, yaw, status, rider);
    return *root.GetComponent<BikeControl>();
  }

  void Seconds(float s) { Step(static_cast<int>(std::lround(s / Time::kPhysicsStep))); }

  CarTable cars = content::LoadCarTable();
  BikeTable bikes = content::LoadBikeTable();
};

}  // namespace sky::game::test
