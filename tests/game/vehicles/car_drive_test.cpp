// The drive controller on a flat road, with the shipped car classes: the speed each class
// promises after six seconds, its top speed at the limiter, braking into reverse, the grip
// staying finite at speed and under a first-step hand brake, the drift's smoke made once
// per drift, and a parked car staying dark and silent.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/game/vehicles/vehicle_fixture.h"

namespace sky::game::test {
namespace {

// Signed, so the reverse test can tell which way the car rolls: positive forwards, negative
// backwards, and 0 for a purely sideways slide.
float ForwardSpeed(const VehicleControl& car) {
  return Dot(car.myBody->velocity(), car.transform().forward());
}

class CarDriveTest : public VehicleTest {};

TEST_F(CarDriveTest, EveryClassKeepsItsSixSecondPromiseAndTopsOutAtItsLimit) {
  Road();
  for (const CarSpec& spec : cars) {
    VehicleControl& car = Car(spec.name, VehicleStatus::AI, {0, 0, 0});
    car.AIVScript->AIAccel = 1;
    Seconds(6);
    EXPECT_GE(car.speed, spec.speedAfterSixSeconds) << spec.name;
    float fastest = 0;
    // Stops early at 98% of the limit. The cap of 2500 steps keeps a class that never gets there
    // from looping forever; it then fails the speed check below.
    for (int i = 0; i < 2500 && car.speed < spec.limitForwardSpeed * 0.98f; ++i) {
      Step();
      fastest = std::max(fastest, car.speed);
    }
    // Holds full throttle for 250 more steps so the speed can settle, while the peak is still
    // recorded. With a limit of 200 the first loop ends at 196, the final speed must be at least
    // 194 and the peak at most 206.
    for (int i = 0; i < 250; ++i) {
      Step();
      fastest = std::max(fastest, car.speed);
    }
    EXPECT_GE(car.speed, spec.limitForwardSpeed * 0.97f) << spec.name;
    EXPECT_LE(fastest, spec.limitForwardSpeed * 1.03f) << spec.name;
    EXPECT_GE(car.currentGear, 3) << spec.name << ": the automatic box went up";
    EXPECT_GT(car.transform().up().y, 0.99f) << spec.name;
    // The next class is built at the same origin, so this car is destroyed and a step run before
    // that.
    scene->Destroy(car.gameObject());
    Step();
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(CarDriveTest, PullingBackBrakesThenReverses) {
  Road();
  VehicleControl& car = Car("Taxi", VehicleStatus::AI);
  car.AIVScript->AIAccel = 1;
  Seconds(5);
  const float moving = car.speed;
  ASSERT_GT(moving, 30);
  // Full reverse throttle on a rolling car has to act as a brake first: one second later it is
  // slower by more than 10 but still going forwards. Gear 0, which is reverse, is only checked 8
  // seconds after that.
  car.AIVScript->AIAccel = -1;
  Seconds(1);
  EXPECT_LT(car.speed, moving - 10) << "every wheel brakes";
  EXPECT_GT(ForwardSpeed(car), 0);
  Seconds(8);
  EXPECT_EQ(car.currentGear, 0);
  EXPECT_LT(ForwardSpeed(car), -1.0f) << "backwards once stopped in reverse";
  EXPECT_LE(car.speed, car.carSetting.LimitBackwardSpeed * 1.05f);
}

TEST_F(CarDriveTest, SideGripFollowsSpeedFromItsBaseAndNeverCompounds) {
  Road();
  VehicleControl& car = Car("SportsCar", VehicleStatus::AI);
  car.AIVScript->AIAccel = 1;
  // Read once before driving, so each step is compared with the original figure. A base of 2 gives
  // 4 at speed 100, while at speed 10 the product is 0.4 and the floor of 1 applies. Grip that was
  // scaled from its own last value would drift away from this.
  const float base = car.carSetting.sidewaysGrip;
  bool wentFast = false;
  for (int i = 0; i < 1500; ++i) {
    Step();
    for (const auto& w : car.wheels) {
      const WheelFrictionCurve& side = w.wheelPhysics->sidewaysFriction;
      ASSERT_TRUE(std::isfinite(side.extremumValue));
      ASSERT_NEAR(side.extremumValue, std::max(base * car.speed / 50, 1.0f), base * 0.05f);
    }
    // Guards against a car that barely moves, which could pass the loop on the floor value alone.
    wentFast = wentFast || car.speed > 100;
  }
  EXPECT_TRUE(wentFast);
  EXPECT_TRUE(std::isfinite(car.myBody->position().z));
}

TEST_F(CarDriveTest, AHandBrakeHeldFromTheFirstStepKeepsTheGripFinite) {
  Road();
  VehicleControl& car = Car("SmallCar", VehicleStatus::AI);
  // Set before the first step, so the friction is worked out while the car has not yet moved.
  car.AIVScript->AIBrake = true;
  Step();
  for (const auto& w : car.wheels) {
    EXPECT_TRUE(std::isfinite(w.wheelPhysics->forwardFriction.stiffness));
    EXPECT_TRUE(std::isfinite(w.wheelPhysics->sidewaysFriction.stiffness));
  }
  Seconds(2);
  EXPECT_LT(car.myBody->velocity().magnitude(), 0.05f);
}

TEST_F(CarDriveTest, ADriftMakesOnePairOfSmokeTrails) {
  Road();
  VehicleControl& car = Car("SportsCar", VehicleStatus::Player);
  // A player's car is driven through the input axes, where the AI cars above take their throttle
  // from AIVScript.
  Input::SetAxis("Vertical", 1);
  Seconds(4);
  ASSERT_GT(car.speed, 30);
  Input::SetAxis("Horizontal", 1);
  // Holds distinct objects, so one pair seen on many steps counts once and a different pair adds
  // an entry. A size of 1 also fails a drift that makes no smoke.
  std::set<GameObject*> smoke;
  for (int i = 0; i < 40; ++i) {
    Step();
    if (car.Particle2) smoke.insert(car.Particle2.get());
  }
  EXPECT_EQ(smoke.size(), 1u) << "one drift, one pair";
  EXPECT_TRUE(car.DriftParticlActive);
  Input::SetAxis("Horizontal", 0);
  Seconds(0.5f);
  EXPECT_FALSE(car.DriftParticlActive);
}

TEST_F(CarDriveTest, AParkedCarStaysDarkAndSilentAndKeepsStill) {
  Road();
  VehicleControl& car = Car("Van", VehicleStatus::EmptyOff);
  Seconds(2);
  EXPECT_TRUE(car.carSounds.IdleEngine->mute());
  for (const auto& lamp : car.carLights.brakeLights) EXPECT_FALSE(lamp->lit());
  EXPECT_LT(car.myBody->velocity().magnitude(), 0.01f);
  // Only the status changes and still nobody drives, so the sound and the lamps must follow from
  // the car being switched on.
  car.AIVScript->vehicleStatus = VehicleStatus::EmptyOn;
  Seconds(0.5f);
  EXPECT_FALSE(car.carSounds.IdleEngine->mute());
  EXPECT_TRUE(car.carLights.brakeLights.front()->lit()) << "standing: the brake lamps show";
}

}  // namespace
}  // namespace sky::game::test
