// A ride on a parked motorbike with the real game: started beside bike 0 (--start-at
// ParkedBike0, on the pavement), F gets on (the bike takes the controls and the car camera
// follows it), W rides it straight up the pavement of the avenue, Shift lifts its nose
// while the boost lasts, S (both wheels) and the hand brake (the rear) stop it and F gets
// the player off onto their feet beside it; in a second ride D at speed leans it right
// into a right turn.
#include <gtest/gtest.h>

#include <cmath>

#include "run_binary.h"

namespace sky::test {
namespace {

constexpr const char* kRide =
    "0.5 key down F\n0.7 key up F\n"
    "4.0 key down W\n10.0 key down Left Shift\n12.0 key up Left Shift\n12.0 key up W\n"
    "12.0 key down S\n16.6 key up S\n16.6 key down Space\n18.0 key up Space\n"
    "18.5 key down F\n18.7 key up F\n";
// On, up the pavement, and right at speed into the crossing street.
constexpr const char* kTurn = "0.5 key down F\n0.7 key up F\n4.0 key down W\n9.0 key down D\n";

// Degrees right of north, -180..180.
double DeltaHeading(double heading) { return std::remainder(heading, 360.0); }

class BikeE2eTest : public ::testing::Test {
 protected:
  nlohmann::json At(const std::string& seconds, const char* script = kRide) {
    const std::string name = "s" + seconds + ".json";
    WriteFile(dir.File("ride.txt"), script);
    const RunResult r = RunSkyline({"--headless", "--scene", "GamePlay", "--start-at", "ParkedBike0", "--seconds",
                                    seconds, "--input", dir.File("ride.txt"), "--data-dir", dir.path(), "--state",
                                    dir.File(name)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json state = ReadJson(dir.File(name));
    EXPECT_EQ(state["log"]["warnings"], 0) << r.err;
    EXPECT_EQ(state["log"]["errors"], 0) << r.err;
    return state;
  }
  TempDir dir;
};

TEST_F(BikeE2eTest, FOnRideLeanIntoATurnWheelieOnTheBoostBrakeAndFOff) {
  const nlohmann::json seated = At("3.5");
  const nlohmann::json& bike = seated["vehicles"]["player"];
  ASSERT_TRUE(bike.is_object()) << seated["vehicles"];
  EXPECT_EQ(bike["kind"], "bike");
  EXPECT_EQ(bike["name"], "ParkedBike0");
  EXPECT_EQ(bike["vehicleStatus"], 3);
  EXPECT_EQ(seated["player"]["vehicle"], "ParkedBike0");
  EXPECT_EQ(seated["GlobalConstant"]["isOnBike"], true);
  EXPECT_FALSE(seated["camera"].contains("wantedDistance")) << "the bike's camera draws, not the orbit camera";
  const double startZ = bike["position"][2].get<double>();

  const nlohmann::json turning = At("9.5", kTurn);
  const nlohmann::json& leaning = turning["vehicles"]["player"];
  ASSERT_TRUE(leaning.is_object());
  EXPECT_GT(leaning["speed"].get<double>(), 40);
  EXPECT_GT(leaning["lean"].get<double>(), 5) << "leaning right into the right turn";
  EXPECT_GT(DeltaHeading(leaning["heading"].get<double>()), 3) << "turning right";
  EXPECT_GT(leaning["up"][1].get<double>(), 0.999) << "the body under the rider stays upright";

  const nlohmann::json boosting = At("11.5");
  const nlohmann::json& wheelie = boosting["vehicles"]["player"];
  ASSERT_TRUE(wheelie.is_object());
  EXPECT_TRUE(wheelie["boosting"].get<bool>());
  EXPECT_GT(wheelie["wheelie"].get<double>(), 5) << "the nose is up";
  EXPECT_LT(wheelie["boost"].get<double>(), 100);
  EXPECT_GT(wheelie["position"][2].get<double>(), startZ + 80) << "up the avenue";
  EXPECT_NEAR(DeltaHeading(wheelie["heading"].get<double>()), 0, 2) << "straight on through the boost";

  const nlohmann::json braked = At("18.2");
  ASSERT_TRUE(braked["vehicles"]["player"].is_object());
  EXPECT_LT(braked["vehicles"]["player"]["speed"].get<double>(), 1);
  EXPECT_EQ(braked["vehicles"]["player"]["wheelie"], 0);

  const nlohmann::json off = At("21");
  EXPECT_TRUE(off["vehicles"]["player"].is_null());
  EXPECT_TRUE(off["player"]["vehicle"].is_null());
  EXPECT_EQ(off["GlobalConstant"]["isOnBike"], false);
  EXPECT_TRUE(off["camera"].contains("wantedDistance")) << "the orbit camera is back";
  for (const auto& b : off["vehicles"]["bikes"]) {
    if (b["name"] != "ParkedBike0") continue;
    EXPECT_EQ(b["vehicleStatus"], 1) << "left switched on";
    const auto& p = off["player"]["position"];
    const double dx = p[0].get<double>() - b["position"][0].get<double>();
    const double dz = p[2].get<double>() - b["position"][2].get<double>();
    EXPECT_LT(std::hypot(dx, dz), 2.0) << "on foot beside the bike";
  }
}

}  // namespace
}  // namespace sky::test
