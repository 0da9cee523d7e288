// The helicopter's flight on a flat road: the lift's fade with height, the climb to the
// fly slider's height with a pilot and none without one, the keys' engine power, the
// boost's 2 s from a full reserve and its 20 s refill, and the flying car's lift spin-up.
#include "game/vehicles/helicopter_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "game/vehicles/heli_rotor.h"
#include "tests/game/vehicles/air_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::game::test {
namespace {

class HelicopterTest : public AirTest {
 protected:
  // A helicopter on the road with the pilot seated and its controller on.
  HelicopterController& Flown(float slider) {
    Street();
    HelicopterController& heli = Helicopter();
    Step(5);
    Seat(heli.gameObject(), true);
    heli.setEnabled(true);
    GlobalConstant::flySliderValue = slider;
    return heli;
  }
};

TEST_F(HelicopterTest, LiftIsFullAtHeightZeroAndBelowAndFadesToNothingAtTheEffectiveHeight) {
  HelicopterController heli;
  const struct {
    float height, share;
  } cases[] = {{-30, 1}, {0, 1}, {25, 0.75f}, {50, 0.5f}, {100, 0}, {400, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(heli.LiftShare(c.height), c.share) << c.height;
  // A broken setting is no division by zero: full below 0, none above, one warning.
  sky::test::ExpectLog(LogLevel::Warning, "EffectiveHeight 0");
  heli.EffectiveHeight = 0;
  EXPECT_EQ(heli.LiftShare(-1), 1.0f);
  EXPECT_EQ(heli.LiftShare(0.5f), 0.0f);
  EXPECT_TRUE(std::isfinite(heli.LiftShare(0)));
}

TEST_F(HelicopterTest, APilotedHelicopterClimbsToTheSliderHeightAndAnEmptyOneStaysOnTheGround) {
  HelicopterController& heli = Flown(kStreet + 20);
  Seconds(12);
  EXPECT_NEAR(Height(heli), kStreet + 20, 5.0f) << "the pull toward the slider against the lift's fade";
  EXPECT_FALSE(heli.IsOnGround);
  const Vec3 flying = heli.transform().position();
  EXPECT_GT(std::fabs(flying.z), 30) << "full forward push in the air";

  // The pilot gets out in the air: the controller may still be on, but nothing pushes or
  // lifts it any more, so it comes down rather than flying off.
  Seat(heli.gameObject(), false);
  Seconds(8);
  EXPECT_LT(Height(heli), kStreet + 1);
  const Vec3 landed = heli.transform().position();
  Seconds(3);
  EXPECT_LT((heli.transform().position() - landed).magnitude(), 0.5f) << "an empty helicopter stays put";
}

TEST_F(HelicopterTest, SittingOnThePadItNeitherSlidesNorTipsAndLandingEndsWhereItTouchesDown) {
  HelicopterController& heli = Flown(kStreet);  // the slider where it stands
  const Vec3 start = heli.transform().position();
  Seconds(4);
  EXPECT_LT((heli.transform().position() - start).magnitude(), 0.3f);
  EXPECT_LT(std::fabs(heli.hTilt.y), 0.5f) << "no nose-down tilt on the ground";
  GlobalConstant::flySliderValue = kStreet + 20;
  Seconds(6);
  ASSERT_GT(Height(heli), kStreet + 10);
  GlobalConstant::flySliderValue = air.sliderMin;  // below the road: it comes down and rests on it
  Seconds(14);
  EXPECT_TRUE(heli.IsOnGround);
  EXPECT_NEAR(Height(heli), kStreet, 0.3f) << "resting on the road, not pressed into it";
  const Vec3 landed = heli.transform().position();
  Seconds(2);
  EXPECT_LT((heli.transform().position() - landed).magnitude(), 0.3f);
}

TEST_F(HelicopterTest, ClimbAndDescendKeysChangeTheEngineForceWhichNeverGoesBelowZero) {
  HelicopterController& heli = Flown(kStreet);
  heli.setEngineForce(0.5f);
  Input::SetKey(KeyCode::Space, true);
  InputFrames(10);
  Input::SetKey(KeyCode::Space, false);
  EXPECT_NEAR(heli.EngineForce(), 1.5f, 1e-4f);
  Input::SetKey(KeyCode::C, true);
  InputFrames(30);
  Input::SetKey(KeyCode::C, false);
  EXPECT_EQ(heli.EngineForce(), 0.0f);

  // A parked helicopter does not hear them (Space is the jump on foot).
  heli.setEnabled(false);
  Input::SetKey(KeyCode::Space, true);
  InputFrames(10);
  Input::SetKey(KeyCode::Space, false);
  EXPECT_EQ(heli.EngineForce(), 0.0f);
}

TEST_F(HelicopterTest, BoostLastsTwoSecondsFromAFullReserveAndOnlyAFullReserveStartsIt) {
  HelicopterController& heli = Flown(kStreet + 10);
  GlobalConstant::heliShiftValueUI = 1;
  Step(2);
  ASSERT_TRUE(heli.isPowerShift);
  GlobalConstant::isHeliPowerShifting = true;  // the boost button held
  Seconds(1);
  EXPECT_TRUE(GlobalConstant::isHeliBoostOn);
  EXPECT_EQ(heli.ForwardForce, HelicopterController::kBoostForwardForce);
  EXPECT_NEAR(heli.heliPowerShifting, 10, 0.25f);
  EXPECT_NEAR(GlobalConstant::heliShiftValueUI, 0.5f, 0.02f);
  GlobalConstant::isHeliPowerShifting = false;  // released after 1 s
  Step(1);
  EXPECT_FALSE(GlobalConstant::isHeliBoostOn);
  EXPECT_EQ(heli.ForwardForce, air.helicopter.forwardForce);
  GlobalConstant::isHeliPowerShifting = true;  // pressed again at once: the reserve is not full
  Seconds(5);
  EXPECT_FALSE(GlobalConstant::isHeliBoostOn);
  // The refill reaches 20 after 10 s with the button still held: boost again.
  int waited = 0;
  while (!GlobalConstant::isHeliBoostOn && waited < 400) {
    Step();
    ++waited;
  }
  EXPECT_NEAR(waited * Time::kPhysicsStep, 5.0f, 0.1f);

  // A full boost ends after 2 s, held or not.
  int boosted = 1;
  float lowest = 1, highest = 0;
  for (int i = 0; i < 200; ++i) {
    Step();
    boosted += GlobalConstant::isHeliBoostOn;
    lowest = std::min(lowest, GlobalConstant::heliShiftValueUI);
    highest = std::max(highest, GlobalConstant::heliShiftValueUI);
  }
  EXPECT_NEAR(boosted * Time::kPhysicsStep, 2.0f, 0.1f);
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, 1.0f);
  GlobalConstant::isHeliPowerShifting = false;
}

TEST_F(HelicopterTest, AFlyingCarSpinsItsLiftUpInStepsOfOneAndStops) {
  Street();
  CarComponents& car = FlyingCar();
  HelicopterController& heli = *car.heliController;
  Step(5);
  heli.setEnabled(true);
  Seconds(1.0f);
  EXPECT_NEAR(heli.EngineForce(), 18, 1.01f) << "first step after 0.1 s, then one every 0.05 s";
  Seconds(2);
  EXPECT_EQ(heli.EngineForce(), 31.0f);
}

TEST_F(HelicopterTest, UnpilotedOnTargetItStopsPushingAndLevelsItsNose) {
  HelicopterController& heli = Flown(kStreet);
  Seat(heli.gameObject(), false);
  heli.IAControll = true;
  heli.IsOnGround = false;
  heli.hTilt = {0, 15};
  heli.isOnTarget = true;
  Seconds(3);
  EXPECT_EQ(heli.hMove.y, 0.0f);
  EXPECT_LT(heli.hTilt.y, 15 * 0.1f);
  heli.isOnTarget = false;
  Step(2);
  EXPECT_EQ(heli.hMove.y, 0.5f);
}

}  // namespace
}  // namespace sky::game::test

namespace sky::game::test {
namespace {

TEST_F(HelicopterTest, TheMainRotorBreaksOffOnABuildingAndFallsWhileTheTailRotorSpinsOn) {
  HelicopterController& heli = Flown(kStreet);
  GameObject& tower = Make("Tower", {6, kStreet + 10, 0});
  AddBox(tower, {2, 20, 2});
  tower.setTag("Building");
  Transform* rotor = heli.transform().Find("MainRotor");
  Transform* tail = heli.transform().Find("TailRotor");
  ASSERT_TRUE(rotor && tail);
  auto* piece = rotor->gameObject().GetComponent<HeliRotarTrigger>();
  const Quat tailBefore = tail->localRotation();
  Step(3);
  EXPECT_TRUE(piece->brokenOff) << "the blades' sweep reaches the tower";
  EXPECT_EQ(rotor->parent(), nullptr);
  const float at = rotor->position().y;
  Seconds(1);
  EXPECT_FALSE(rotor->gameObject().GetComponent<Rigidbody>()->isKinematic());
  EXPECT_LT(rotor->position().y, at - 0.5f) << "it falls on its own body (onto the cabin roof here)";
  EXPECT_LT(std::fabs(Dot(tail->localRotation(), tailBefore)), 0.9999f) << "the tail rotor still turns";
}

}  // namespace
}  // namespace sky::game::test
