// The helicopter and a flying car with the real game and a script each. From
// --start-at Helicopter (beside it on the helipad): F gets in, Page Up raises the fly
// slider and the helicopter lifts off its pad to that height, the mouse turns it round,
// Shift boosts for 2 s, Page Down brings it down onto the city's ground where it rests,
// and F gets the player out with its controller off. From --start-at FlyingCar_1: F gets
// in, G takes off (the flying tutorial's Skip), the car flies through the rings straight
// ahead (each counted once in totalKill and gone), turns back, comes down with C and Page
// Down, and G puts it back in road mode with the player at the wheel. FlyingCar_2, flown
// into a tower of the city, is destroyed and ends the play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "run_binary.h"

namespace sky::test {
namespace {

// Mouse moves to the right every 1/20 s from `from` to `to`: a steady turn.
std::string Turn(double from, double to, int dx) {
  std::string out;
  for (double t = from; t < to; t += 0.05) out += std::to_string(t) + " mouse " + std::to_string(dx) + " 0\n";
  return out;
}

// Up, round to the north-west over the harbour with a boost on the way, down onto the
// promenade west of the pier, out.
const std::string kHelicopterFlight = std::string("0.5 key down F\n0.7 key up F\n4.0 key down Page Up\n7.0 key up Page Up\n") +
                                      Turn(8, 12, 6) + "12.0 key down Left Shift\n" + Turn(12.0001, 14.5, 6) +
                                      "14.5 key up Left Shift\n" + Turn(14.5001, 17.5, 6) +
                                      "31.0 key down Page Down\n35.5 key up Page Down\n"
                                      "42.0 key down F\n42.2 key up F\n";

const std::string kFlyingCarFlight = std::string("0.5 key down F\n0.7 key up F\n5.0 key down G\n5.1 key up G\n5.3 click Skip\n") +
                                     Turn(12, 24, 8) +
                                     "26.0 key down Page Down\n26.5 key down C\n30.0 key up C\n30.0 key up Page Down\n"
                                     "34.0 key down G\n34.1 key up G\n";

// FlyingCar_2 up and round to the north-west, over the harbour front and into the city at
// the slider's height, where a tower stands in its way.
const std::string kFlyingCarCrash = std::string("0.5 key down F\n0.7 key up F\n5.0 key down G\n5.1 key up G\n5.3 click Skip\n") +
                                    Turn(9, 20, 8);

// A sanitizer build plays several times slower than real time: it samples only the runs
// that end a flight (the landing and the way out; the road again; the crash).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kEverySample = false;
#else
constexpr bool kEverySample = true;
#endif

class AirE2eTest : public ::testing::Test {
 protected:
  nlohmann::json Run(const std::string& start, const std::string& script, double seconds) {
    WriteFile(dir.File("fly.txt"), script);
    const std::string state = dir.File("s" + std::to_string(++runs) + ".json");
    const RunResult r = RunSkyline({"--headless", "--scene", "GamePlay", "--start-at", start, "--seconds",
                                    std::to_string(seconds), "--input", dir.File("fly.txt"), "--data-dir", dir.path(),
                                    "--state", state});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json s = ReadJson(state);
    EXPECT_EQ(s["log"]["warnings"], 0) << r.err;
    EXPECT_EQ(s["log"]["errors"], 0) << r.err;
    return s;
  }
  static nlohmann::json Flyer(const nlohmann::json& s, const std::string& name) {
    for (const nlohmann::json& a : s["vehicles"]["air"])
      if (a["name"] == name) return a;
    ADD_FAILURE() << "no " << name << " in " << s["vehicles"]["air"];
    return nlohmann::json::object();
  }
  static float F(const nlohmann::json& v) { return v.get<float>(); }
  static float Turned(float from, float to) {
    const float d = std::fmod(std::fabs(to - from), 360.0f);
    return d > 180 ? 360 - d : d;
  }
  TempDir dir;
  int runs = 0;
};

TEST_F(AirE2eTest, TheHelicopterLiftsOffToTheSliderTurnsBoostsAndLandsInTheCity) {
  float padHeight = 18.82f;  // the helipad's deck
  if (kEverySample) {
    const nlohmann::json seated = Run("Helicopter", kHelicopterFlight, 4);
    const nlohmann::json pad = Flyer(seated, "Helicopter");
    EXPECT_EQ(pad["vehicleStatus"], 3);
    EXPECT_EQ(pad["controller"], true);
    EXPECT_EQ(pad["onGround"], true);
    EXPECT_EQ(seated["GlobalConstant"]["IsPlayerInHeli"], true);
    EXPECT_EQ(seated["player"]["vehicle"], "Helicopter");
    padHeight = F(pad["height"]);
  }

  float climbedHeading = 180;  // the way it faces on the pad
  if (kEverySample) {
    const nlohmann::json up = Run("Helicopter", kHelicopterFlight, 9);
    const nlohmann::json climbed = Flyer(up, "Helicopter");
    const float slider = F(up["GlobalConstant"]["flySliderValue"]);
    EXPECT_NEAR(slider, padHeight + 24, 1.0f) << "3 s of Page Up at 8 m/s";
    EXPECT_NEAR(F(climbed["height"]), slider, 5.0f);
    EXPECT_EQ(climbed["onGround"], false);
    EXPECT_GT(F(climbed["lift"]), 0.0f);
    climbedHeading = F(climbed["heading"]);
  }

  if (kEverySample) {
    const nlohmann::json boosting = Run("Helicopter", kHelicopterFlight, 13);
    EXPECT_EQ(boosting["GlobalConstant"]["isHeliBoostOn"], true);
    EXPECT_NEAR(F(Flyer(boosting, "Helicopter")["boostReserve"]), 10.0f, 0.5f) << "1 s into the boost";
    EXPECT_NEAR(F(boosting["GlobalConstant"]["heliShiftValueUI"]), 0.5f, 0.03f);
    const nlohmann::json spent = Run("Helicopter", kHelicopterFlight, 14.2);
    EXPECT_EQ(spent["GlobalConstant"]["isHeliBoostOn"], false) << "2 s of boost from a full reserve";
    EXPECT_LT(F(Flyer(spent, "Helicopter")["boostReserve"]), 0.5f);
    EXPECT_GT(Turned(climbedHeading, F(Flyer(spent, "Helicopter")["heading"])), 60.0f) << "turning";
  }

  const nlohmann::json down = Run("Helicopter", kHelicopterFlight, 37);
  const nlohmann::json landed = Flyer(down, "Helicopter");
  EXPECT_GT(Turned(climbedHeading, F(landed["heading"])), 120.0f) << "turned round to the city";
  EXPECT_EQ(landed["onGround"], true);
  EXPECT_NEAR(F(landed["height"]), 18.6f, 0.5f) << "on the city's ground";
  EXPECT_EQ(landed["rotorAttached"], true);
  EXPECT_EQ(landed["hp"], 200.0f);

  const nlohmann::json out = Run("Helicopter", kHelicopterFlight, 48);
  const nlohmann::json left = Flyer(out, "Helicopter");
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(F(landed["position"][i]), F(left["position"][i]), 0.3f) << "it rests there";
  EXPECT_EQ(left["controller"], false) << "off with the pilot";
  EXPECT_EQ(out["GlobalConstant"]["IsPlayerInHeli"], false);
  EXPECT_TRUE(out["player"]["vehicle"].is_null()) << out["player"];
}

TEST_F(AirE2eTest, AFlyingCarTakesOffFliesThroughRingsAndLandsBackInRoadMode) {
  if (kEverySample) {
    const nlohmann::json start = Run("FlyingCar_1", kFlyingCarFlight, 4.9);
    const nlohmann::json road = Flyer(start, "FlyingCar_1");
    EXPECT_EQ(road["vehicleStatus"], 3);
    EXPECT_EQ(road["flyingMode"], false);
    EXPECT_EQ(road["controller"], false);
    EXPECT_EQ(start["vehicles"]["rings"].size(), 5u);
    EXPECT_EQ(start["GlobalConstant"]["totalKill"], 0);

    const nlohmann::json up = Run("FlyingCar_1", kFlyingCarFlight, 9);
    const nlohmann::json flying = Flyer(up, "FlyingCar_1");
    EXPECT_EQ(flying["flyingMode"], true);
    EXPECT_EQ(flying["controller"], true);
    EXPECT_GT(F(flying["height"]), F(road["height"]) + 15);
    EXPECT_EQ(Flyer(up, "FlyingCar_2")["flyingMode"], false) << "the other flying car stays on the road";
  }

  const nlohmann::json back = Run("FlyingCar_1", kFlyingCarFlight, 37);
  const nlohmann::json parked = Flyer(back, "FlyingCar_1");
  EXPECT_EQ(parked["flyingMode"], false);
  EXPECT_EQ(parked["controller"], false);
  EXPECT_NEAR(F(parked["height"]), 18.6f, 0.5f);
  EXPECT_EQ(parked["hp"], 100.0f) << "a landing is no crash";
  ASSERT_TRUE(back["vehicles"]["player"].is_object()) << "the car's own drive has the player again";
  EXPECT_EQ(back["vehicles"]["player"]["name"], "FlyingCar_1");
  EXPECT_EQ(back["GlobalConstant"]["totalKill"], 2) << "two rings, once each";
  const nlohmann::json& left = back["vehicles"]["rings"];
  EXPECT_EQ(left.size(), 3u);
  for (const char* gone : {"Ring0", "Ring1"})
    for (const nlohmann::json& r : left) EXPECT_NE(r, gone);
  EXPECT_EQ(back["GlobalConstant"]["isGameOver"], false);
}

TEST_F(AirE2eTest, AFlyingCarThatStrikesABuildingInTheAirIsDestroyedAndThePlayEnds) {
  if (kEverySample) {
    const nlohmann::json flying = Run("FlyingCar_2", kFlyingCarCrash, 34);
    EXPECT_EQ(Flyer(flying, "FlyingCar_2")["flyingMode"], true);
    EXPECT_EQ(flying["GlobalConstant"]["isGameOver"], false);
    EXPECT_GT(F(Flyer(flying, "FlyingCar_2")["height"]), 35.0f) << "in the air over the city";
  }

  const nlohmann::json crashed = Run("FlyingCar_2", kFlyingCarCrash, 45);
  EXPECT_EQ(crashed["GlobalConstant"]["isGameOver"], true);
  bool gone = true, other = false;
  for (const nlohmann::json& a : crashed["vehicles"]["air"]) {
    gone &= a["name"] != "FlyingCar_2";
    other |= a["name"] == "FlyingCar_1";
  }
  EXPECT_TRUE(gone) << "the car is destroyed";
  EXPECT_TRUE(other) << "and only that one";
}

}  // namespace
}  // namespace sky::test
