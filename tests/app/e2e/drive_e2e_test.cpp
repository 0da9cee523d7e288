// A new player's first drive, with the real game: started beside car 0 (--start-at
// ParkedCar0), F gets in (the car takes the controls and its camera), six seconds of W
// reach the speed the car's class promises with the gears going up, the hand brake stops
// it, F gets the player out onto the pavement with the orbit camera back; the same script
// twice gives the same report; and a minute of scripted driving with turns, braking and
// kerbs keeps the car on its wheels, on the ground and out of the buildings.
#include <gtest/gtest.h>

#include <cmath>

#include "content/city/city_info.h"
#include "content/city/city_plan.h"
#include "content/data/game_tables.h"
#include "content/scenes/scenes.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "run_binary.h"

namespace sky::test {
namespace {

// In, six seconds of throttle, six of hand brake, out.
constexpr const char* kFirstDrive =
    "0.5 key down F\n0.7 key up F\n"
    "5.0 key down W\n11.0 key up W\n"
    "11.0 key down Space\n17.0 key up Space\n"
    "17.5 key down F\n17.7 key up F\n";

// North up the avenue, left at the next junction, west along the street, left again
// (over the kerb), south on the pavement side and into the block's corner, then more
// throttle, turns and braking against it.
constexpr const char* kMinuteDrive =
    "0.5 key down F\n0.7 key up F\n"
    "5.0 key down W\n9.6 key up W\n10.2 key down W\n10.2 key down A\n11.7 key up A\n"
    "14.0 key up W\n14.9 key down S\n15.3 key up S\n15.3 key down W\n16.6 key down A\n17.9 key up A\n"
    "18.4 key down D\n18.5 key up D\n20.0 key up W\n20.5 key down S\n21.0 key up S\n21.0 key down W\n"
    "23.0 key up W\n23.0 key down S\n23.6 key up S\n23.6 key down W\n24.2 key down A\n25.6 key up A\n"
    "29.0 key up W\n29.0 key down S\n29.5 key up S\n29.5 key down W\n30.2 key down A\n31.6 key up A\n"
    "36.0 key up W\n36.0 key down Space\n40.0 key up Space\n40.5 key down W\n41.0 key down D\n"
    "41.8 key up D\n45.0 key up W\n45.0 key down S\n46.0 key up S\n46.5 key down W\n47.0 key down A\n"
    "47.8 key up A\n52.0 key up W\n52.0 key down Space\n57.0 key up Space\n";

class DriveE2eTest : public ::testing::Test {
 protected:
  nlohmann::json Run(const std::string& script, const std::string& seconds, const std::string& name = "s.json") {
    WriteFile(dir.File("drive.txt"), script);
    const RunResult r = RunSkyline({"--headless", "--scene", "GamePlay", "--start-at", "ParkedCar0", "--seconds",
                                    seconds, "--input", dir.File("drive.txt"), "--data-dir", dir.path(), "--state",
                                    dir.File(name)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json state = ReadJson(dir.File(name));
    EXPECT_EQ(state["log"]["warnings"], 0) << r.err;
    EXPECT_EQ(state["log"]["errors"], 0) << r.err;
    return state;
  }
  TempDir dir;
};

// The city as the game plans it, from the game's own scene.
std::shared_ptr<const content::city::CityPlan> City() {
  content::RegisterScenes();
  Time::Reset();
  PreferenceStore::Instance().DeleteAll();
  Scene scene;
  EXPECT_TRUE(scene.LoadNow("GamePlay"));
  const content::city::CityInfo* info = content::city::CityInfo::Current();
  std::shared_ptr<const content::city::CityPlan> plan = info ? info->plan : nullptr;
  scene.Clear();
  return plan;
}

TEST_F(DriveE2eTest, FInSixSecondsOfThrottleHandBrakeAndFOutOntoThePavement) {
  const game::CarTable cars = content::LoadCarTable();
  const game::CarSpec* small = game::FindCar(cars, "SmallCar");
  ASSERT_NE(small, nullptr);

  const nlohmann::json driving = Run(kFirstDrive, "11");
  const nlohmann::json& car = driving["vehicles"]["player"];
  ASSERT_TRUE(car.is_object()) << driving["vehicles"];
  EXPECT_EQ(car["name"], "ParkedCar0");
  EXPECT_EQ(car["class"], "SmallCar");
  EXPECT_EQ(car["vehicleStatus"], 3);
  EXPECT_GE(car["speed"].get<double>(), small->speedAfterSixSeconds);
  EXPECT_GE(car["gear"].get<int>(), 2) << "the gears went up";
  EXPECT_EQ(driving["player"]["vehicle"], "ParkedCar0");
  EXPECT_FALSE(driving["camera"].contains("wantedDistance")) << "the car camera draws, not the orbit camera";
  EXPECT_EQ(driving["GlobalConstant"]["isOnVehicle"], true);

  const nlohmann::json out = Run(kFirstDrive, "22", "out.json");
  EXPECT_TRUE(out["vehicles"]["player"].is_null());
  EXPECT_TRUE(out["player"]["vehicle"].is_null());
  EXPECT_EQ(out["GlobalConstant"]["isOnVehicle"], false);
  EXPECT_TRUE(out["camera"].contains("wantedDistance")) << "the orbit camera is back";
  for (const auto& c : out["vehicles"]["cars"]) {
    if (c["name"] == "ParkedCar0") {
      EXPECT_EQ(c["vehicleStatus"], 1) << "left switched on";
    }
  }
  const auto plan = City();
  ASSERT_NE(plan, nullptr);
  const auto& p = out["player"]["position"];
  const float x = p[0].get<float>(), y = p[1].get<float>(), z = p[2].get<float>();
  EXPECT_FALSE(plan->OnRoad(x, z)) << "on the pavement, not the road: " << p;
  EXPECT_NEAR(y, plan->SurfaceHeightAt(x, z), 0.05f) << p;
  EXPECT_GT(z, 100) << "the car went up the avenue before stopping: " << p;
}

TEST_F(DriveE2eTest, TheSameDriveTwiceWritesTheSameReportButForStats) {
  nlohmann::json a = Run(kFirstDrive, "12", "a.json");
  nlohmann::json b = Run(kFirstDrive, "12", "b.json");
  ASSERT_TRUE(a["vehicles"]["player"].is_object()) << "the runs compared drive";
  a.erase("stats");
  b.erase("stats");
  EXPECT_EQ(a, b);
}

TEST_F(DriveE2eTest, AMinuteOfDrivingStaysOnItsWheelsOnTheGroundAndOutOfBuildings) {
  const auto plan = City();
  ASSERT_NE(plan, nullptr);
  for (const char* seconds : {"30", "60"}) {
    const nlohmann::json state = Run(kMinuteDrive, seconds);
    const nlohmann::json& car = state["vehicles"]["player"];
    ASSERT_TRUE(car.is_object()) << seconds;
    const auto& p = car["position"];
    const float x = p[0].get<float>(), y = p[1].get<float>(), z = p[2].get<float>();
    EXPECT_GT(car["up"][1].get<double>(), 0.9) << seconds << " s: not flipped";
    EXPECT_NEAR(y, plan->SurfaceHeightAt(x, z), 0.15f) << seconds << " s: on the ground " << p;
    EXPECT_FALSE(plan->InsideBuilding(x, z)) << seconds << " s: " << p;
    for (const auto& w : car["wheels"]) EXPECT_TRUE(w["grounded"].get<bool>()) << seconds;
  }
}

}  // namespace
}  // namespace sky::test
