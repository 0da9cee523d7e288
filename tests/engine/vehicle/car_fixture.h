// A four-wheeled test car on the physics tests' fixture: a 1000 kg box body 1.8 x 0.6 x 4 m
// with wheels of radius 0.35 m at its corners (0.8 m out, 1.4 m ahead and behind, mounts
// 0.2 m below the body's centre), 0.3 m of travel, spring 35000 N/m, damper 4500 N s/m,
// target position 0.5, the default friction curves.
#pragma once

#include <array>
#include <cmath>
#include <string>

#include "engine/vehicle/tyre_model.h"
#include "engine/vehicle/wheel_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sky::test {

struct TestCar {
  static constexpr float kMass = 1000.0f;      // kg
  static constexpr float kRadius = 0.35f;      // m
  static constexpr float kTravel = 0.3f;       // m
  static constexpr float kSpring = 35000.0f;   // N/m
  static constexpr float kTarget = 0.5f;
  static constexpr float kMountDrop = 0.2f;    // m, mounts below the body's centre
  static constexpr float kWheelMass = 20.0f;   // kg

  Rigidbody* body = nullptr;
  std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right

  void Each(auto&& f) const {
    for (WheelCollider* w : wheels) f(*w);
  }
  void Front(auto&& f) const {
    f(*wheels[0]);
    f(*wheels[1]);
  }
  // The body's height above flat ground once it has settled: each wheel carries a quarter
  // of the weight, so the suspension is compressed by its target offset plus m g / 4 / k.
  static float SettledHeight(float gravity = 9.81f) {
    const float compression = kTravel * kTarget + kMass * gravity / 4 / kSpring;
    return kRadius + kTravel - compression + kMountDrop;
  }
};

class CarTest : public PhysicsTest {
 protected:
  // A car at `position` (its body's centre), turned by `rotation`.
  TestCar MakeCar(Vec3 position, Quat rotation = Quat::identity(), const std::string& name = "car") {
    TestCar car;
    GameObject& root = Make(name, position);
    root.transform().setRotation(rotation);
    AddBox(root, {1.8f, 0.6f, 4.0f});
    car.body = &root.AddComponent<Rigidbody>();
    car.body->setMass(TestCar::kMass);
    const std::array<Vec3, 4> mounts{Vec3{-0.8f, -TestCar::kMountDrop, 1.4f}, Vec3{0.8f, -TestCar::kMountDrop, 1.4f},
                                     Vec3{-0.8f, -TestCar::kMountDrop, -1.4f}, Vec3{0.8f, -TestCar::kMountDrop, -1.4f}};
    for (size_t i = 0; i < 4; ++i) {
      GameObject& w = Make(name + "-wheel" + std::to_string(i), mounts[i], &root.transform());
      WheelCollider& wheel = w.AddComponent<WheelCollider>();
      wheel.radius = TestCar::kRadius;
      wheel.suspensionDistance = TestCar::kTravel;
      wheel.suspensionSpring = {TestCar::kSpring, 4500.0f, TestCar::kTarget};
      wheel.mass = TestCar::kWheelMass;
      car.wheels[i] = &wheel;
    }
    return car;
  }
  // A car standing on the flat ground, settled for `seconds`.
  TestCar SettledCar(float seconds = 2.0f) {
    TestCar car = MakeCar({0, TestCar::SettledHeight() + 0.02f, 0});
    StepSeconds(seconds);
    return car;
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / Time::kPhysicsStep))); }
  // A flat ground whose top is at y = 0, 400 m wide, from z = -200 to 1000 (room to drive).
  GameObject& FlatGround(const std::string& tag = "Untagged") {
    GameObject& g = Ground({400, 1, 1200}, {0, -0.5f, 400});
    g.setTag(tag);
    return g;
  }
};

inline bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace sky::test
