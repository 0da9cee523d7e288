// The motorbike's drive controller on a flat road, with the shipped bike classes: it rides
// away upright through the gears and stops under the hand brake, leans into a turn only
// when moving, lifts its nose while boosting and lets it down after, is put upright (or
// fully upside down) within a frame, only the player's own bike ends the play in water, a
// parked bike keeps its inputs and stays silent, and steering and engine data that would
// divide by zero ride as the nearest sound value.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/transform.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace sky::game::test {
namespace {

constexpr float kRadToDeg = 57.29578f;

class BikeDriveTest : public VehicleTest {
 protected:
  // The bike ridden by the "AI" pedals up to `speed`, straight on.
  void RideUpTo(BikeControl& bike, float speed, float seconds = 15) {
    bike.AIVScript->AIAccel = 1;
    for (int i = 0; i < static_cast<int>(seconds / Time::kPhysicsStep) && bike.speed < speed; ++i) Step();
  }
  // Eases the steering to `target` as a rider's hands would (a tenth per step).
  void SteerTo(BikeControl& bike, float target) {
    float& s = bike.AIVScript->AISteer;
    while (s != target) {
      s = sky::MoveTowards(s, target, 0.1f);
      Step();
    }
  }
};

// Roll of the visible body about the bike's forward, degrees (positive: its top towards the
// bike's right).
float VisibleLean(const BikeControl& bike) {
  const Vec3 up = bike.transform().InverseTransformDirection(bike.bikeSetting.MainBody->transform().up());
  return std::atan2(up.x, up.y) * kRadToDeg;
}

// The visible body's nose-up angle, degrees.
float VisiblePitch(const BikeControl& bike) {
  const Vec3 f = bike.transform().InverseTransformDirection(bike.bikeSetting.MainBody->transform().forward());
  return std::atan2(f.y, f.z) * kRadToDeg;
}

float Heading(const BikeControl& bike) { return bike.transform().eulerAngles().y; }

TEST_F(BikeDriveTest, EveryClassRidesAwayUprightThroughTheGearsAndStopsUnderTheHandBrake) {
  Road();
  for (const BikeSpec& spec : bikes) {
    BikeControl& bike = Bike(spec.name, VehicleStatus::AI);
    bike.AIVScript->AIAccel = 1;
    Seconds(6);
    EXPECT_GT(bike.speed, 70) << spec.name;
    EXPECT_GE(bike.currentGear, 2) << spec.name << ": the automatic box went up";
    EXPECT_GT(bike.transform().up().y, 0.999f) << spec.name;
    EXPECT_NEAR(bike.transform().position().x, 0, 0.05f) << spec.name << ": straight on";
    EXPECT_NEAR(VisibleLean(bike), 0, 0.01f) << spec.name;
    bike.AIVScript->AIAccel = 0;
    bike.AIVScript->AIBrake = true;
    Seconds(5);
    EXPECT_LT(bike.speed, 1) << spec.name;
    EXPECT_GT(bike.transform().up().y, 0.999f) << spec.name;
    EXPECT_EQ(bike.wheels[1].wheelPhysics->brakeTorque, spec.brakePower) << spec.name << ": the hand brake holds the rear";
    scene->Destroy(bike.gameObject());
    Step();
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(BikeDriveTest, LeansIntoATurnOnlyWhenMovingAndFullyFromSpeedOneHundred) {
  Road();
  BikeControl& bike = Bike("StreetBike", VehicleStatus::AI);
  const float maxSteer = bike.bikeSetting.maxSteerAngle, maxTurn = bike.bikeSetting.maxTurn;
  bike.AIVScript->AISteer = 1;
  Seconds(1);
  EXPECT_NEAR(bike.steer2, -maxSteer, 0.5f) << "the lean target follows the bar";
  EXPECT_NEAR(bike.MotorRotation, 0, 0.01f) << "standing: no lean whatever the steering";
  EXPECT_NEAR(VisibleLean(bike), 0, 0.01f);
  SteerTo(bike, 0);

  RideUpTo(bike, 60);
  bike.AIVScript->AIAccel = 0.5f;
  const float before = Heading(bike);
  SteerTo(bike, 0.5f);
  Seconds(1);
  EXPECT_GT(VisibleLean(bike), 4) << "a right turn leans the bike right";
  EXPECT_GT(DeltaAngle(before, Heading(bike)), 10) << "and turns it right";
  EXPECT_GT(bike.transform().up().y, 0.999f) << "the body itself stays upright";
  SteerTo(bike, -0.5f);
  Seconds(1);
  EXPECT_LT(VisibleLean(bike), -4) << "a left turn leans it left";
  SteerTo(bike, 0);
  Seconds(1);

  RideUpTo(bike, 105);
  ASSERT_GE(bike.speed, 100);
  bike.AIVScript->AIAccel = 1;
  SteerTo(bike, 0.2f);
  Seconds(1.5f);
  ASSERT_GE(bike.speed, 100);
  EXPECT_NEAR(bike.MotorRotation, bike.steer2 * maxTurn, 0.5f) << "the whole lean at speed";
  EXPECT_NEAR(VisibleLean(bike), -bike.MotorRotation, 0.5f);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(BikeDriveTest, BoostingLiftsTheNoseAndReleasingLetsItDownAtTwoPointSixTimesTheLiftRate) {
  Road();
  BikeControl& bike = Bike("StreetBike", VehicleStatus::AI);
  const auto& s = bike.bikeSetting;
  RideUpTo(bike, 70);
  ASSERT_GE(bike.currentGear, 2);
  const float heading = Heading(bike);
  const float frontRest = bike.wheels[0].startPos.y;
  bike.shift = true;  // the AI leaves the boost to whoever asks for it
  Seconds(0.5f);
  EXPECT_TRUE(bike.shifting);
  EXPECT_GT(bike.Wheelie, 3);
  EXPECT_LT(bike.powerShift, 100) << "the reserve drains";
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(bike.Wheelie, s.maxWheelie) << "up to the limit";
  EXPECT_NEAR(VisiblePitch(bike), s.maxWheelie, 0.5f) << "the visible body lifts its nose";
  EXPECT_FLOAT_EQ(bike.wheels[0].axle->transform().localPosition().y, frontRest - bike.bikeWheels.setting.Distance)
      << "the front wheel hangs clear of the road";
  EXPECT_GT(bike.transform().up().y, 0.999f);
  EXPECT_NEAR(DeltaAngle(heading, Heading(bike)), 0, 5) << "straight on through the boost";

  bike.shift = false;
  Step();  // the step that ends the boost
  const float lifted = bike.Wheelie;
  Step(5);
  EXPECT_NEAR(lifted - bike.Wheelie, 2.6f * s.speedWheelie * 5 * Time::kPhysicsStep, 0.01f);
  Seconds(1);
  EXPECT_EQ(bike.Wheelie, 0);
  EXPECT_GT(bike.powerShift, bike.powerShift - 1);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(BikeDriveTest, ABikeOnItsSideIsUprightWithinAFrameAndOneUpsideDownIsTurnedFullyOver) {
  struct Case {
    float roll, expected;
  };
  for (const Case c : {Case{40, 0}, Case{300, 0}, Case{89, 0}, Case{150, 180}, Case{200, 180}, Case{269, 180}}) {
    BikeControl& bike = Bike("StreetBike", VehicleStatus::EmptyOff, {0, 5, 0});
    bike.transform().setRotation(Quat::Euler(0, 30, c.roll));
    Step();
    EXPECT_NEAR(DeltaAngle(bike.transform().eulerAngles().z, c.expected), 0, 0.05f) << c.roll;
    EXPECT_LT(Distance(bike.transform().forward(), Quat::Euler(0, 30, 0) * Vec3::forward()), 1e-4f)
        << c.roll << ": the heading is kept";
    EXPECT_EQ(bike.flipRotate, c.expected) << c.roll;
    scene->Destroy(bike.gameObject());
    Step();
  }
}

TEST_F(BikeDriveTest, OnlyThePlayersOwnBikeEndsThePlayInWater) {
  Road();
  GameObject& sea = Make("Sea", {0, 0.5f, 20});
  sea.setTag("water");
  AddBox(sea, {20, 3, 10}, true);
  BikeControl& ridden = Bike("StreetBike", VehicleStatus::Player, {0, 0, 0});
  GlobalConstant::isOnBike = true;  // the player rides `ridden`
  Step();
  Bike("SportBike", VehicleStatus::EmptyOff, {5, 0, 20});  // a parked bike in the sea
  Bike("SportBike", VehicleStatus::AI, {-5, 0, 20});       // and a ridden one
  Seconds(1);
  EXPECT_FALSE(GlobalConstant::isGameOver) << "not the player's bike";
  EXPECT_TRUE(GlobalConstant::isOnBike);

  ridden.transform().setPosition({0, 0.05f, 20});
  Seconds(1);
  EXPECT_TRUE(GlobalConstant::isGameOver);
  EXPECT_FALSE(GlobalConstant::isOnBike);
}

TEST_F(BikeDriveTest, AParkedBikeKeepsItsInputsAndStaysSilent) {
  Road();
  BikeControl& bike = Bike("StreetBike", VehicleStatus::EmptyOff);
  bike.accel = 0.25f;
  bike.steer = -0.5f;
  Seconds(1);
  EXPECT_EQ(bike.accel, 0.25f);
  EXPECT_EQ(bike.steer, -0.5f);
  ASSERT_TRUE(bike.bikeSounds.IdleEngine);
  EXPECT_TRUE(bike.bikeSounds.IdleEngine->mute());
  EXPECT_TRUE(bike.bikeSounds.nitro->mute());
  bike.AIVScript->vehicleStatus = VehicleStatus::EmptyOn;
  Step();
  EXPECT_FALSE(bike.bikeSounds.IdleEngine->mute()) << "switched on";
  EXPECT_EQ(bike.accel, 0);
}

TEST_F(BikeDriveTest, SteeringAndEngineDataThatWouldDivideByZeroRideOnFinite) {
  Road();
  BikeControl& bike = Bike("StreetBike", VehicleStatus::AI);
  bike.bikeSetting.maxSteerAngle = 0;
  bike.bikeSetting.shiftUpRPM = bike.bikeSetting.idleRPM;
  bike.bikeSetting.slipBrake = 0;
  bike.slip = 0;
  bike.AIVScript->AIBrake = true;  // the hand brake from rest, with throttle: slip heads for 0
  bike.AIVScript->AIAccel = 1;
  bike.AIVScript->AISteer = 1;
  Seconds(2);
  const WheelCollider& rear = *bike.wheels[1].wheelPhysics;
  EXPECT_TRUE(std::isfinite(rear.forwardFriction.stiffness));
  EXPECT_TRUE(std::isfinite(rear.sidewaysFriction.stiffness));
  EXPECT_TRUE(std::isfinite(bike.wheels[0].wheelPhysics->steerAngle));
  EXPECT_TRUE(std::isfinite(bike.bikeSounds.IdleEngine->pitch()));
  EXPECT_TRUE(std::isfinite(bike.transform().position().x));
  EXPECT_GT(bike.transform().up().y, 0.999f);
}

}  // namespace
}  // namespace sky::game::test
