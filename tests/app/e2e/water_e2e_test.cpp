// The water with the real game: a minute at the helm of the pier's first boat (aboard
// with F, out past the pier head at full throttle, a turn to starboard and one back, F
// refused out on the water), riding the waves without sinking or flying; boarding and
// getting out again at the pier; a swim across the pool from its edge at the
// stroke's 12 m/s, climbing out on the far side; and a walk off the pier into the sea,
// which ends the play.
#include <gtest/gtest.h>

#include <cmath>

#include "run_binary.h"

namespace sky::test {
namespace {

constexpr const char* kBoatMinute =
    "0.5 key down F\n0.7 key up F\n"
    "6.0 key down W\n"
    "20.0 key down D\n23.0 key up D\n"
    "40.0 key down A\n42.0 key up A\n"
    "50.0 key down F\n50.2 key up F\n";  // out on the water: no getting out

// Where the boat's minute is looked at: after the turn to starboard and at its end; the
// sanitizer build, many times slower, plays the minute once (see the CMakeLists.txt). The
// turn counted is the sum of the heading's changes between the looks.
#ifdef SKYLINE_WATER_ONE_LOOK
constexpr const char* kLooks[] = {"60"};
constexpr float kTurnSeen = 20;
#else
constexpr const char* kLooks[] = {"30", "60"};
constexpr float kTurnSeen = 90;
#endif

constexpr const char* kForward = "0.5 key down W\n";

// Aboard and, still at the berth, ashore again.
constexpr const char* kAboardAndAshore = "0.5 key down F\n0.7 key up F\n12.0 key down F\n12.2 key up F\n";

class WaterE2eTest : public ::testing::Test {
 protected:
  nlohmann::json Run(const char* start, const char* script, const std::string& seconds) {
    WriteFile(dir.File("input.txt"), script);
    const std::string state = dir.File("s" + seconds + ".json");
    const RunResult r = RunSkyline({"--headless", "--scene", "GamePlay", "--start-at", start, "--seconds", seconds,
                                    "--input", dir.File("input.txt"), "--data-dir", dir.path(), "--state", state});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json s = ReadJson(state);
    EXPECT_EQ(s["log"]["warnings"], 0) << r.err;
    EXPECT_EQ(s["log"]["errors"], 0) << r.err;
    return s;
  }
  static float Y(const nlohmann::json& p) { return p["position"][1].get<float>(); }
  static float Z(const nlohmann::json& p) { return p["position"][2].get<float>(); }
  TempDir dir;
};

TEST_F(WaterE2eTest, ABoatLeavesThePierTurnsAndRidesTheWavesForAMinute) {
  const nlohmann::json start = Run("Boat0", "", "1")["vehicles"]["boats"][0];
  ASSERT_EQ(start["name"], "Boat0");
  float lastHeading = start["heading"].get<float>();
  float turned = 0;
  for (const char* at : kLooks) {
    SCOPED_TRACE(std::string("at ") + at + " s");
    const nlohmann::json s = Run("Boat0", kBoatMinute, at);
    const nlohmann::json& boat = s["vehicles"]["boat"];
    ASSERT_FALSE(boat.is_null());  // the player is at its helm
    EXPECT_EQ(boat["name"], "Boat0");
    EXPECT_EQ(s["player"]["vehicle"], "Boat0");
    EXPECT_FALSE(s["GlobalConstant"]["isGameOver"].get<bool>());
    EXPECT_GT(boat["depth"].get<float>(), 0.05f);  // the keel in the water: not flying
    EXPECT_LT(boat["depth"].get<float>(), 0.9f);   // the deck over it: not sinking
    EXPECT_GT(boat["up"][1].get<float>(), 0.95f);
    EXPECT_GT(boat["speed"].get<float>(), 3.0f);   // under way
    float delta = boat["heading"].get<float>() - lastHeading;
    delta = std::remainder(delta, 360.0f);
    turned += std::fabs(delta);
    lastHeading = boat["heading"].get<float>();
    const float dx = boat["position"][0].get<float>() - start["position"][0].get<float>();
    const float dz = boat["position"][2].get<float>() - start["position"][2].get<float>();
    EXPECT_GT(std::hypot(dx, dz), 30.0f);  // well away from the berth
    // The other boat still lies at its berth.
    const nlohmann::json& other = s["vehicles"]["boats"][1];
    EXPECT_FALSE(other["driven"].get<bool>());
    EXPECT_LT(std::fabs(other["speed"].get<float>()), 0.5f);
  }
  EXPECT_GT(turned, kTurnSeen);
}

TEST_F(WaterE2eTest, ThePlayerBoardsAtThePierAndGetsOutOntoItAgain) {
  const nlohmann::json aboard = Run("Boat0", kAboardAndAshore, "10");
  EXPECT_EQ(aboard["player"]["vehicle"], "Boat0");
  EXPECT_TRUE(aboard["vehicles"]["boats"][0]["driven"].get<bool>());
  const nlohmann::json ashore = Run("Boat0", kAboardAndAshore, "20");
  EXPECT_TRUE(ashore["player"]["vehicle"].is_null());
  EXPECT_FALSE(ashore["vehicles"]["boats"][0]["driven"].get<bool>());
  EXPECT_NEAR(Y(ashore["player"]), 18.72f, 0.15f);  // on the pier's deck
  EXPECT_FALSE(ashore["GlobalConstant"]["isGameOver"].get<bool>());
}

TEST_F(WaterE2eTest, ThePlayerSwimsAcrossThePoolAtTheStrokesSpeedAndClimbsOut) {
  const nlohmann::json a = Run("Pool0Edge", kForward, "1.6")["player"];
  const nlohmann::json b = Run("Pool0Edge", kForward, "1.9")["player"];
  for (const nlohmann::json* p : {&a, &b}) {
    EXPECT_TRUE((*p)["swimming"].get<bool>());
    EXPECT_FLOAT_EQ(Y(*p), 18.0f);
  }
  EXPECT_NEAR((Z(a) - Z(b)) / 0.3f, 12.0f, 0.8f);  // 0.2 m a frame at 60 frames a second
  const nlohmann::json out = Run("Pool0Edge", kForward, "3.5")["player"];
  EXPECT_FALSE(out["swimming"].get<bool>());
  EXPECT_NEAR(Y(out), 18.72f, 0.1f);  // up on the deck
  EXPECT_LT(Z(out), -58.3f);          // past the pool's south edge
}

TEST_F(WaterE2eTest, WalkingOffThePierIntoTheSeaEndsThePlay) {
  // Down the pier at a walk (about 4 m a second from its middle), off its head at about 14 s.
  const nlohmann::json a = Run("Pier", kForward, "17");
  EXPECT_TRUE(a["GlobalConstant"]["isGameOver"].get<bool>());
  EXPECT_FALSE(a["player"]["swimming"].get<bool>());  // the sea is no pool
  EXPECT_LT(Z(a["player"]), -279.0f);                  // in beyond the pier head
}

}  // namespace
}  // namespace sky::test
