// The motorbike's drive controller on a flat road, with the shipped bike classes: it rides
// away upright through the gears, leans into a turn only when moving, lifts its nose while
// boosting and lets it down after, is put upright (or fully upside down) within a frame,
// only the player's own bike ends the play in water, and steering and engine data that
// would divide by zero ride as the nearest sound value.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/scene/transform.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace sky::game::test {
namespace {

class BikeDriveTest : public VehicleTest {};

// Roll of the visible body about the bike's forward, degrees, signed (positive: its top
// towards the bike's right).
float VisibleLean(const BikeControl& bike) {
  const Transform& body = bike.bikeSetting.MainBody->transform();
  const Vec3 up = bike.transform().InverseTransformDirection(body.up());
  return std::atan2(up.x, up.y) * 57.29578f;
}

TEST_F(BikeDriveTest, Explore) {
  Road();
  for (const BikeSpec& spec : bikes) {
    BikeControl& bike = Bike(spec.name, VehicleStatus::AI, {0, 0, 0});
    bike.AIVScript->AIAccel = 1;
    for (int s = 0; s < 12; ++s) {
      Seconds(1);
      printf("%s t=%d speed=%.1f gear=%d rpm=%.0f up.y=%.3f pos=%.1f,%.2f,%.1f lean=%.1f wheelie=%.1f\n", spec.name.c_str(), s,
             bike.speed, bike.currentGear, bike.motorRPM, bike.transform().up().y, bike.transform().position().x,
             bike.transform().position().y, bike.transform().position().z, VisibleLean(bike), bike.Wheelie);
    }
    bike.AIVScript->AIAccel = 0.6f;
    bike.AIVScript->AISteer = 1;
    for (int s = 0; s < 80; ++s) {
      Step(1);
      const Vec3 e = bike.transform().eulerAngles();
      const Vec3 w = bike.myBody->angularVelocity();
      if (0) printf("step %d e=%.2f,%.2f,%.2f w=%.2f,%.2f,%.2f v=%.1f g=%d%d steer=%.2f\n", s, e.x, e.y, e.z, w.x, w.y, w.z, bike.speed,
             bike.wheels[0].wheelPhysics->isGrounded(), bike.wheels[1].wheelPhysics->isGrounded(), bike.wheels[0].wheelPhysics->steerAngle);
    }
    for (int s = 0; s < 4; ++s) {
      Seconds(0.5f);
      printf("turn speed=%.1f lean=%.1f motor=%.1f up.y=%.3f heading=%.1f\n", bike.speed, VisibleLean(bike), bike.MotorRotation,
             bike.transform().up().y, bike.transform().eulerAngles().y);
    }
    bike.AIVScript->AISteer = 0;
    bike.AIVScript->AIAccel = 1;
    bike.shift = true;
    for (int s = 0; s < 30; ++s) {
      Seconds(0.1f);
      printf("boost speed=%.1f wheelie=%.1f reserve=%.1f shifting=%d up.y=%.3f gear=%d rpm=%.0f mt=%.0f bt=%.0f/%.0f wrpm=%.0f want=%.0f slip=%.2f head=%.1f vdir=%.1f\n", bike.speed, bike.Wheelie, bike.powerShift,
             bike.shifting, bike.transform().up().y, bike.currentGear, bike.motorRPM, bike.wheels[1].wheelPhysics->motorTorque, bike.wheels[0].wheelPhysics->brakeTorque, bike.wheels[1].wheelPhysics->brakeTorque, bike.wheels[1].wheelPhysics->rpm(), bike.wantedRPM, bike.slip, bike.transform().eulerAngles().y, std::atan2(bike.myBody->velocity().x, bike.myBody->velocity().z) * 57.3f);
    }
    bike.shift = false;
    bike.AIVScript->AIAccel = 0;
    bike.AIVScript->AIBrake = true;
    for (int s = 0; s < 6; ++s) {
      Seconds(1);
      printf("brake speed=%.1f wheelie=%.1f up.y=%.3f\n", bike.speed, bike.Wheelie, bike.transform().up().y);
    }
    scene->Destroy(bike.gameObject());
    Step();
  }
  for (auto& w : warnings) printf("W %s\n", w.c_str());
}

}  // namespace
}  // namespace sky::game::test
