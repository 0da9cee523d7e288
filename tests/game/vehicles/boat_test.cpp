// Boats and floating things on a sea at height 0: the forward force's steps (a part-open
// throttle holds its share of the force), the float's sample grid and sinking shares, a
// shipped boat settling afloat and driving from the inputs, a buoy held at the exact
// surface, and the boats' table with its derived figures.
#include <gtest/gtest.h>

#include <cmath>

#include "content/data/game_tables.h"
#include "content/scenes/harbour_boats.h"
#include "engine/data/data_document.h"
#include "engine/math/mathf.h"
#include "engine/ocean/ocean.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "game/base/boat_table.h"
#include "game/vehicles/boat_controller.h"
#include "game/vehicles/boyant.h"
#include "game/vehicles/buoyancy.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace sky::game::test {
namespace {

class BoatTest : public VehicleTest {
 protected:
  BoatTest() {
    GameObject& sea = Make("Ocean");
    ocean = &sea.AddComponent<Ocean>();
  }

  // A shipped boat whose keel starts `drop` m over its calm waterline, inputs by hand.
  BoatController& Boat(const std::string& name, float drop = 0) {
    const BoatSpec* spec = FindBoat(boats, name);
    EXPECT_NE(spec, nullptr) << name;
    GameObject& root = content::BuildBoat(*scene, *spec, name, {0, drop, 0}, 0, 3.0f, -1.0f);
    auto& helm = *root.GetComponent<BoatController>();
    helm.readControls = false;
    return helm;
  }

  float Depth(const Transform& t) { return ocean->GetWaterHeight(t.position().x, t.position().z) - t.position().y; }

  Ocean* ocean = nullptr;
  BoatTable boats = content::LoadBoatTable();
};

TEST(BoatForce, StepsTowardsTheThrottlesShareOfTheForce) {
  constexpr float F = 100, I = 0.005f, reverse = 30;
  auto run = [&](float from, float v, int steps) {
    for (int i = 0; i < steps; ++i) from = BoatController::StepForce(from, v, F, I, reverse);
    return from;
  };
  EXPECT_FLOAT_EQ(run(0, 1, 1), 0.5f);           // full throttle: F x I a step
  EXPECT_FLOAT_EQ(run(0, 1, 1000), 100.0f);      // up to the top force, no further
  EXPECT_FLOAT_EQ(run(0, 0.5f, 1000), 50.0f);    // half throttle holds half of it
  EXPECT_FLOAT_EQ(run(100, 0.5f, 1000), 50.0f);  // easing off comes down to it
  EXPECT_FLOAT_EQ(run(10.25f, 0, 1000), 0.25f);  // idle steps down, leaving a remainder below F x I
  EXPECT_FLOAT_EQ(run(0, -1, 1000), -30.0f);     // astern by 2 F x I to the reverse limit
}

TEST(BoatTilt, TheRestTiltIsStillAndAStrongTiltIsCappedAtFull) {
  const Vec2 rest{0.3f, -0.1f};  // the phone held a little tipped: acceleration y 0.3, x -0.1
  EXPECT_EQ(BoatController::TiltInput(rest, {-0.1f, 0.3f, 0.9f}), (Vec2{0, 0}));
  const Vec2 tipped = BoatController::TiltInput(rest, {0.2f, 0.1f, 0.9f});  // forward and to the right
  EXPECT_NEAR(tipped.x, 0.2f, 1e-6f);
  EXPECT_NEAR(tipped.y, 0.3f, 1e-6f);
  const Vec2 hard = BoatController::TiltInput(rest, {1.9f, -1.7f, 0});
  EXPECT_NEAR(hard.magnitude(), 1.0f, 1e-5f);
  EXPECT_GT(hard.x, 0);
  EXPECT_GT(hard.y, 0);
}

TEST_F(BoatTest, TheSampleGridSpansTheBoxFootprintAndTheSinkSharesAddUp) {
  GameObject& body = Make("Crate", {0, 5, 0});
  AddBox(body, {4, 1, 2});
  body.AddComponent<Rigidbody>();
  auto& floater = body.AddComponent<Buoyancy>();
  floater.SlicesX = 3;
  floater.SlicesZ = 1;  // raised to 2
  floater.sinkForce = 3;
  Step();
  ASSERT_EQ(floater.blobs.size(), 6u);
  const Vec3 expected[] = {{-2, 0, -1}, {-2, 0, 1}, {0, 0, -1}, {0, 0, 1}, {2, 0, -1}, {2, 0, 1}};
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(floater.blobs[k], expected[k]) << k;
  float sum = 0;
  for (float share : floater.sinkForces) sum += share;
  EXPECT_NEAR(sum, 3.0f, 1e-4f);
  EXPECT_EQ(floater.prevBoya.size(), 6u);
}

TEST_F(BoatTest, AShippedBoatDroppedOnTheWavesSettlesAfloatAndUpright) {
  for (const BoatSpec& spec : boats.boats) {
    SCOPED_TRACE(spec.name);
    BoatController& boat = Boat(spec.name, 1.5f);
    Seconds(12);
    const Transform& t = boat.transform();
    const float depth = Depth(t);
    EXPECT_GT(depth, 0.0f);  // the keel under the surface
    EXPECT_LT(depth, spec.hullSize.y);  // the deck above it
    EXPECT_GT(t.up().y, 0.97f);
    EXPECT_LT(std::fabs(boat.m_body->velocity().y), 1.0f);
    scene->Destroy(boat.gameObject());
    Step();
  }
}

TEST_F(BoatTest, SinkingRidesLower) {
  BoatController& boat = Boat("Speedboat");
  auto& floater = *boat.GetComponent<Buoyancy>();
  Seconds(8);
  float afloat = 0;
  for (int i = 0; i < 100; ++i, Step()) afloat += Depth(boat.transform()) / 100;
  floater.sinkForce = 1e5f;  // the shares are taken at start: scale them as a heavier load would
  for (float& share : floater.sinkForces) share *= 1e5f / 3.0f;
  floater.Sink(true);
  Seconds(8);
  float sinking = 0;
  for (int i = 0; i < 100; ++i, Step()) sinking += Depth(boat.transform()) / 100;
  EXPECT_GT(sinking, afloat + 0.2f);
}

TEST_F(BoatTest, TheBoatDrivesAtItsThrottlesShareOfTopSpeedAndTurnsWithTheSteering) {
  const BoatSpec& spec = *FindBoat(boats, "Speedboat");
  BoatController& boat = Boat("Speedboat");
  Seconds(3);
  boat.setInputs(1, 0);
  Seconds(20);
  const float full = boat.forwardSpeed();
  EXPECT_NEAR(full, spec.topSpeed, spec.topSpeed * 0.15f);
  boat.setInputs(0.5f, 0);
  Seconds(20);
  EXPECT_NEAR(boat.forwardSpeed(), full * 0.5f, spec.topSpeed * 0.12f);  // half tilt, about half speed
  const float heading = boat.transform().eulerAngles().y;
  boat.setInputs(0.5f, 1);
  Seconds(1);
  const float turned = DeltaAngle(heading, boat.transform().eulerAngles().y);
  EXPECT_GT(turned, spec.turnRate * 0.3f);  // to starboard
  EXPECT_GT(boat.transform().up().y, 0.95f);
  // The motor swings against the steering.
  const float motorYaw = DeltaAngle(0.0f, boat.m_motors[0]->transform().localEulerAngles().y);
  EXPECT_NEAR(motorYaw, -70.0f, 1.0f);
}

TEST_F(BoatTest, ABuoyRidesTheExactSurfaceAndWaitsForTheSea) {
  GameObject& buoy = Make("Buoy", {12, 3, -7});
  auto& bob = buoy.AddComponent<Boyant>();
  bob.buoyancy = 0.2f;
  for (int i = 0; i < 30; ++i) {
    Step();
    const Vec3 p = buoy.transform().position();
    const float dx = ocean->GetWaveOffset(p.x, p.z);
    ASSERT_NEAR(p.y, ocean->GetWaterHeight(p.x - dx, p.z) + 0.2f, 1e-4f) << i;
  }
  // A sea that cannot be sampled leaves it where it was.
  const Vec3 before = buoy.transform().position();
  ocean->canCheckBuoyancyNow[0] = 0;
  ocean->setEnabled(false);  // no refresh sets it ready again
  buoy.transform().setPosition(before + Vec3{0, 5, 0});
  Step();
  EXPECT_EQ(buoy.transform().position(), before);
}

TEST(BoatTable, TheShippedTableReadsCleanAndBadFiguresAreRefused) {
  auto read = [](const std::string& text, std::vector<std::string>& errors) {
    const data::Document doc = data::Document::Parse(text, "boats.json");
    data::Errors faults("boats.json");
    BoatTable table = ReadBoatTable(doc.Root(faults));
    errors = faults.lines();
    return table;
  };
  std::vector<std::string> errors;
  const BoatTable shipped = read(std::string(content::BuiltInDataText("boats.json")), errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_GE(shipped.boats.size(), 2u);
  for (const BoatSpec& b : shipped.boats) {
    SCOPED_TRACE(b.name);
    for (float f : {b.magnitude(), b.dampCoeff(), b.finalSpeed(), b.inertiaFactor(), b.turningFactor()})
      EXPECT_TRUE(std::isfinite(f) && f > 0) << f;
  }
  // A draft of 0 would make the push per metre infinite: refused, and 0 from the helper.
  read(R"({"boats": [{"name": "B", "mass": 500, "hull_size": [2, 1, 5], "colour": [1, 1, 1], "draft": 0,
           "damping_ratio": 0.5, "centre_of_mass": 0, "drag": 0.5, "angular_drag": 1, "top_speed": 10,
           "seconds_to_full": 0, "turn_rate": 30, "pitch_torque": 0, "roll_torque": 0}]})",
       errors);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("draft"), std::string::npos);
  EXPECT_NE(errors[1].find("seconds_to_full"), std::string::npos);
  EXPECT_EQ(FloatMagnitude(500, 4, 0), 0.0f);
  EXPECT_EQ(FloatMagnitude(500, 0, 0.3f), 0.0f);
  EXPECT_EQ(FloatDamping(500, 4, 0, 0.5f), 0.0f);
}

}  // namespace
}  // namespace sky::game::test
