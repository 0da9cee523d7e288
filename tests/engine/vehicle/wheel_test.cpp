// The raycast wheel on a four-wheeled test car (car_fixture.h): suspension at rest, driving
// to the speed the model predicts, locked and sideways slides, holding on a slope,
// steering, what the ground hit reports, and that odd settings never reach the body as
// non-finite forces.
#include <cmath>
#include <limits>
#include <numbers>

#include "tests/engine/vehicle/car_fixture.h"

namespace sky::test {
namespace {

constexpr float kG = 9.81f;

float HorizontalSpeed(const Rigidbody& b) {
  const Vec3 v = b.velocity();
  return std::sqrt(v.x * v.x + v.z * v.z);
}

TEST_F(CarTest, SettlesAtTheCompressionItsLoadGives) {
  FlatGround();
  TestCar car = SettledCar(3.0f);
  EXPECT_NEAR(car.body->position().y, TestCar::SettledHeight(), 0.003f);
  car.Each([&](WheelCollider& w) {
    WheelHit hit;
    ASSERT_TRUE(w.GetGroundHit(hit));
    EXPECT_NEAR(hit.force, TestCar::kMass * kG / 4, 0.01f * TestCar::kMass * kG / 4);
    // The drawn wheel sits on the ground.
    Vec3 centre;
    Quat rotation;
    w.GetWorldPose(centre, rotation);
    EXPECT_NEAR(centre.y, TestCar::kRadius, 0.003f);
  });
}

TEST_F(CarTest, StandsStillOnFlatGroundWithoutJitterOrCreep) {
  FlatGround();
  TestCar car = SettledCar(2.0f);
  const Vec3 start = car.body->position();
  float fastest = 0;
  for (int i = 0; i < 250; ++i) {
    Step();
    fastest = std::max(fastest, car.body->velocity().magnitude());
  }
  EXPECT_LT(Distance(car.body->position(), start), 0.001f);
  EXPECT_LT(fastest, 0.002f);
  car.Each([](WheelCollider& w) { EXPECT_NEAR(w.rpm(), 0, 0.1f); });
  // Standing still, it has fallen asleep on its wheels, which still report the ground.
  EXPECT_TRUE(car.body->IsSleeping());
  EXPECT_TRUE(car.wheels[0]->isGrounded());
  StepSeconds(1.0f);
  EXPECT_TRUE(car.body->IsSleeping());
  // A driver's torque wakes it and it drives off.
  car.Each([](WheelCollider& w) { w.motorTorque = 200; });
  StepSeconds(1.0f);
  EXPECT_FALSE(car.body->IsSleeping());
  EXPECT_GT(car.body->velocity().z, 1.0f);
}

TEST_F(CarTest, ConstantTorqueReachesThePredictedSpeed) {
  // Four wheels each driven by T = 400 N m through r = 0.35 m push with 4 T / r once the
  // spin is steady, less the rolling resistance c M g (c = kRollingResistance); the body's
  // drag d = 0.25 /s takes M d v. So the speed tends to v = (4 T / r - c M g) / (M d), and
  // on the way it follows v (1 - exp(-M d t / M')), where M' = M + 4 I / r^2 adds the
  // wheels' spin inertia I = m r^2 / 2.
  constexpr float kTorque = 400, kDrag = 0.25f;
  FlatGround();
  TestCar car = SettledCar(1.0f);
  car.body->setDrag(kDrag);
  const float drive = 4 * kTorque / TestCar::kRadius - kRollingResistance * TestCar::kMass * kG;
  const float terminal = drive / (TestCar::kMass * kDrag);
  const float inertia = TestCar::kWheelMass * TestCar::kRadius * TestCar::kRadius / 2;
  const float effectiveMass = TestCar::kMass + 4 * inertia / (TestCar::kRadius * TestCar::kRadius);
  car.Each([&](WheelCollider& w) { w.motorTorque = kTorque; });
  StepSeconds(4.0f);
  const float early = terminal * (1 - std::exp(-TestCar::kMass * kDrag * 4.0f / effectiveMass));
  EXPECT_NEAR(car.body->velocity().z, early, 0.02f * early);
  StepSeconds(26.0f);
  EXPECT_NEAR(car.body->velocity().z, terminal, 0.01f * terminal);
  EXPECT_LT(std::fabs(car.body->velocity().x), 0.01f);
  // The wheels roll with the car, a little faster: the slip that carries the drive.
  const float rollingRpm = terminal / TestCar::kRadius * 60 / (2 * std::numbers::pi_v<float>);
  car.Each([&](WheelCollider& w) {
    EXPECT_GT(w.rpm(), rollingRpm);
    EXPECT_LT(w.rpm(), rollingRpm * 1.05f);
    WheelHit hit;
    ASSERT_TRUE(w.GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, 0);  // driving
  });
}

TEST_F(CarTest, SlidesOnTheCurvesAsymptote) {
  // Sliding far past the asymptote slip, each tyre pushes back with asymptote x load; the
  // loads add up to the weight, so the car slows at asymptote x g. A curve in newtons
  // (values above the coefficient ceiling) pushes with its value whatever the load: four
  // tyres at 2000 N slow 1000 kg at 8 m/s^2 (more would tip the test car over).
  struct Case {
    const char* what;
    Vec3 velocity;
    float brake;
    bool newtons;
    float seconds;
    float decel;  // m/s^2
  };
  const Case cases[] = {
      {"locked wheels skid forward", {0, 0, 15}, 1e5f, false, 1.0f, DefaultForwardFriction().asymptoteValue * kG},
      {"rolling wheels slide sideways", {12, 0, 0}, 0, false, 1.0f, DefaultSidewaysFriction().asymptoteValue * kG},
      {"sideways grip in newtons", {12, 0, 0}, 0, true, 0.5f, 4 * 2000 / TestCar::kMass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene->Clear();
    FlatGround();
    TestCar car = SettledCar(1.0f);
    car.Each([&](WheelCollider& w) {
      w.brakeTorque = c.brake;
      if (c.newtons) w.sidewaysFriction = {0.5f, 1, 2, 2000, 1};
    });
    car.body->setVelocity(c.velocity);
    const float start = HorizontalSpeed(*car.body);
    StepSeconds(c.seconds);
    const float decel = (start - HorizontalSpeed(*car.body)) / c.seconds;
    EXPECT_NEAR(decel, c.decel, 0.05f * c.decel);
    const float speed = HorizontalSpeed(*car.body);
    car.Each([&](WheelCollider& w) {
      WheelHit hit;
      ASSERT_TRUE(w.GetGroundHit(hit));
      if (c.brake > 0) {
        EXPECT_EQ(w.rpm(), 0);                      // held by the brake
        EXPECT_NEAR(hit.forwardSlip, speed, 0.3f);  // positive: braking
        EXPECT_NEAR(hit.sidewaysSlip, 0, 0.05f);
      } else {
        EXPECT_NEAR(hit.sidewaysSlip, speed, 0.3f);
        EXPECT_NEAR(hit.forwardSlip, 0, 0.05f);
      }
    });
  }
}

TEST_F(CarTest, BrakedCarHoldsOnATenDegreeSlope) {
  // Facing down the slope and across it (the sideways grip holds the second).
  const Quat pitch = Quat::AngleAxis(10, Vec3::right());
  const Quat roll = Quat::AngleAxis(10, Vec3::forward());
  for (const Quat& tilt : {pitch, roll}) {
    scene->Clear();
    GameObject& slope = Ground({400, 1, 400}, {0, -0.5f, 0});
    slope.transform().setRotation(tilt);
    TestCar car = MakeCar(tilt * Vec3{0, TestCar::SettledHeight() + 0.02f, 0}, tilt);
    car.Each([](WheelCollider& w) { w.brakeTorque = 3000; });
    StepSeconds(1.0f);
    const Vec3 start = car.body->position();
    StepSeconds(10.0f);
    EXPECT_LT(Distance(car.body->position(), start), 0.03f) << (tilt == pitch ? "pitched" : "rolled");
  }
}

TEST_F(CarTest, UnbrakedCarRollsDownTheSlope) {
  // The same slope without the brake: the hold is the brake's, not a stuck tyre model.
  const Quat tilt = Quat::AngleAxis(10, Vec3::right());
  GameObject& slope = Ground({400, 1, 400}, {0, -0.5f, 0});
  slope.transform().setRotation(tilt);
  TestCar car = MakeCar(tilt * Vec3{0, TestCar::SettledHeight() + 0.02f, 0}, tilt);
  StepSeconds(2.0f);
  // Rolling: M g (sin 10 deg - c cos 10 deg) (c = kRollingResistance) over the mass with
  // the wheels' spin inertia, M + 4 I / r^2.
  const float inertia = TestCar::kWheelMass * TestCar::kRadius * TestCar::kRadius / 2;
  const float angle = 10 * std::numbers::pi_v<float> / 180;
  const float accel = TestCar::kMass * kG * (std::sin(angle) - kRollingResistance * std::cos(angle)) /
                      (TestCar::kMass + 4 * inertia / (TestCar::kRadius * TestCar::kRadius));
  const float before = car.body->velocity().magnitude();
  StepSeconds(1.0f);
  EXPECT_NEAR(car.body->velocity().magnitude() - before, accel, 0.05f * accel);
}

TEST_F(CarTest, SteeringTurnsTowardTheSteeredSide) {
  for (float steer : {20.0f, -20.0f}) {
    scene->Clear();
    FlatGround();
    TestCar car = SettledCar(1.0f);
    car.Front([&](WheelCollider& w) { w.steerAngle = steer; });
    car.Each([](WheelCollider& w) { w.motorTorque = 300; });
    StepSeconds(3.0f);
    const Vec3 heading = car.body->rotation() * Vec3::forward();
    EXPECT_GT(heading.x * steer, 0.2f * std::fabs(steer)) << steer;  // turned well toward +x for positive
    EXPECT_GT(car.body->position().x * steer, 0) << steer;
    // The drawn front wheels show the steer (on top of the car's own turn).
    Vec3 centre;
    Quat rotation;
    car.wheels[0]->GetWorldPose(centre, rotation);
    const Vec3 axle = car.body->transform().InverseTransformDirection(rotation * Vec3::right());
    EXPECT_NEAR(std::atan2(-axle.z, axle.x) * 180 / std::numbers::pi_v<float>, steer, 1.0f);
  }
}

TEST_F(CarTest, DrawnWheelTurnsByTheDistanceRolled) {
  // Rolling d metres turns the wheel d / r radians, its top going forward.
  FlatGround();
  TestCar car = SettledCar(1.0f);
  car.body->setVelocity({0, 0, 2});
  StepSeconds(1.0f);  // the wheels take up the roll
  auto turn = [&] {
    Vec3 centre;
    Quat rotation;
    car.wheels[2]->GetWorldPose(centre, rotation);
    const Vec3 top = car.body->transform().InverseTransformDirection(rotation * Vec3::up());
    return std::atan2(top.z, top.y);
  };
  const float before = turn();
  const float startZ = car.body->position().z;
  Step(5);
  const float rolled = car.body->position().z - startZ;
  EXPECT_GT(rolled, 0.1f);
  const float turned = std::remainder(turn() - before, 2 * std::numbers::pi_v<float>);
  EXPECT_NEAR(turned, rolled / TestCar::kRadius, 0.02f);
}

TEST_F(CarTest, GroundHitNamesTheGroundShapeAndLooksPastTheCarAndTriggers) {
  FlatGround("Road");
  TestCar car = MakeCar({0, TestCar::SettledHeight() + 0.02f, 0});
  // A skirt of the car's own that the wheel rays pass through, and a trigger volume
  // around the wheels: neither is ground.
  GameObject& skirt = Make("skirt", {0, -0.45f, 0}, &car.body->transform());
  AddBox(skirt, {1.8f, 0.05f, 4.0f});
  GameObject& zone = Make("zone", {0, 0.2f, 0});
  AddBox(zone, {6, 0.3f, 6}, true);
  StepSeconds(2.0f);
  EXPECT_NEAR(car.body->position().y, TestCar::SettledHeight(), 0.005f);
  car.Each([&](WheelCollider& w) {
    EXPECT_TRUE(w.isGrounded());
    WheelHit hit;
    ASSERT_TRUE(w.GetGroundHit(hit));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().tag(), "Road");
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_NEAR(hit.forwardDir.z, 1, 1e-3f);
    EXPECT_NEAR(hit.sidewaysDir.x, 1, 1e-3f);
  });
}

TEST_F(CarTest, InTheAirOrDisabledAWheelFindsNoGround) {
  FlatGround();
  TestCar car = SettledCar(1.0f);
  // Spinning wheels lifted clear: no hit, and the spin runs down.
  car.Each([](WheelCollider& w) { w.motorTorque = 300; });
  StepSeconds(1.0f);
  car.Each([](WheelCollider& w) { w.motorTorque = 0; });
  car.body->transform().setPosition({0, 5, 0});
  car.body->setUseGravity(false);
  car.body->setVelocity({});
  Step();
  const float spinning = car.wheels[0]->rpm();
  StepSeconds(1.0f);
  car.Each([&](WheelCollider& w) {
    WheelHit hit;
    EXPECT_FALSE(w.isGrounded());
    EXPECT_FALSE(w.GetGroundHit(hit));
  });
  EXPECT_GT(spinning, 10);
  EXPECT_LT(car.wheels[0]->rpm(), spinning * 0.7f);
  // Back on the ground with the wheels switched off, the body drops onto its box.
  car.body->setUseGravity(true);
  car.body->transform().setPosition({0, TestCar::SettledHeight(), 0});
  car.Each([](WheelCollider& w) { w.setEnabled(false); });
  StepSeconds(2.0f);
  EXPECT_NEAR(car.body->position().y, 0.3f, 0.02f);
  EXPECT_FALSE(car.wheels[0]->isGrounded());
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(CarTest, OddSettingsNeverMakeTheBodyNonFinite) {
  struct Case {
    const char* what;
    void (*set)(WheelCollider&);
  };
  const Case cases[] = {
      {"zero slips", [](WheelCollider& w) { w.forwardFriction.extremumSlip = w.forwardFriction.asymptoteSlip = 0; }},
      {"NaN curve", [](WheelCollider& w) { w.sidewaysFriction = {kNaN, kNaN, kNaN, kNaN, kNaN}; }},
      {"infinite stiffness", [](WheelCollider& w) { w.forwardFriction.stiffness = w.sidewaysFriction.stiffness = kInf; }},
      {"huge extremum", [](WheelCollider& w) { w.sidewaysFriction.extremumValue = 1e38f; }},
      {"NaN torques", [](WheelCollider& w) { w.motorTorque = w.brakeTorque = kNaN; }},
      {"huge torques", [](WheelCollider& w) { w.motorTorque = 1e30f; w.brakeTorque = -1e30f; }},
      {"zero radius and mass", [](WheelCollider& w) { w.radius = 0; w.mass = 0; }},
      {"NaN suspension", [](WheelCollider& w) { w.suspensionSpring = {kNaN, kNaN, kNaN}; w.suspensionDistance = kNaN; }},
      {"infinite steer", [](WheelCollider& w) { w.steerAngle = kInf; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene->Clear();
    FlatGround();
    TestCar car = SettledCar(0.5f);
    car.body->setVelocity({2, 0, 10});
    // A hand brake pulled on the very first step of the odd settings, then let go.
    car.Each([&](WheelCollider& w) {
      w.brakeTorque = 1e5f;
      c.set(w);
    });
    Step();
    car.Each([](WheelCollider& w) { w.brakeTorque = 0; });
    StepSeconds(1.0f);
    EXPECT_TRUE(Finite(car.body->position()));
    EXPECT_TRUE(Finite(car.body->velocity()));
    EXPECT_TRUE(Finite(car.body->angularVelocity()));
    car.Each([](WheelCollider& w) {
      EXPECT_TRUE(std::isfinite(w.rpm()));
      WheelHit hit;
      if (w.GetGroundHit(hit)) {
        EXPECT_TRUE(std::isfinite(hit.force) && std::isfinite(hit.forwardSlip) && std::isfinite(hit.sidewaysSlip));
        EXPECT_TRUE(Finite(hit.point) && Finite(hit.forwardDir) && Finite(hit.sidewaysDir));
      }
      Vec3 centre;
      Quat rotation;
      w.GetWorldPose(centre, rotation);
      EXPECT_TRUE(Finite(centre) && std::isfinite(rotation.w));
    });
  }
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace sky::test
