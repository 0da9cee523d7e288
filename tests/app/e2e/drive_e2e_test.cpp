// A new player's first drive, with the real game: started beside car 0 (--start-at
// ParkedCar0), F gets in (the car takes the controls and its camera), six seconds of W
// reach the speed the car's class promises with the gears going up, the hand brake stops
// it, F gets the player out onto the pavement with the orbit camera back; the same script
// twice gives the same report; and a minute of scripted driving round three corners of a
// block and along its fourth side keeps the car on its wheels, on the ground and out of the buildings in every frame
// (the game's --trace).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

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

// Round three corners of the block west of the avenue and along its fourth side: north up
// the avenue, left at the junction at speed, west along the street (waiting for the queue
// at its light to move off first), braking and round the next corner into the street
// south, a brake down to the speed the turn takes, left into the street along the block's
// south side, then east along it, braking to a stop short of the queue at the avenue's
// light, and the hand brake to the end. Each turn's key is held only as long as that speed
// needs: the car steers much tighter slow than fast.
constexpr const char* kMinuteDrive =
    "0.5 key down F\n0.7 key up F\n5.0 key down W\n9.6 key up W\n10.2 key down W\n10.2 key down A\n"
    "11.7 key up A\n12.3 key up W\n19.0 key down W\n23.0 key up W\n23.0 key down Space\n"
    "23.6 key up Space\n24.3 key down W\n25.35 key down A\n26.40 key up A\n29.5 key up W\n"
    "29.5 key down S\n30.5 key up S\n30.5 key down W\n32.55 key down A\n33.9 key up A\n36.0 key up W\n"
    "36.0 key down S\n37.2 key up S\n37.2 key down Space\n59.0 key up Space\n";

class DriveE2eTest : public ::testing::Test {
 protected:
  nlohmann::json Run(const std::string& script, const std::string& seconds, const std::string& name = "s.json",
                     const std::string& trace = "") {
    WriteFile(dir.File("drive.txt"), script);
    std::vector<std::string> args{"--headless", "--scene",   "GamePlay",          "--start-at", "ParkedCar0",
                                  "--seconds",  seconds,     "--input",           dir.File("drive.txt"),
                                  "--data-dir", dir.path(),  "--state",           dir.File(name)};
    if (!trace.empty()) {
      args.push_back("--trace");
      args.push_back(dir.File(trace));
    }
    const RunResult r = RunSkyline(args);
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

TEST_F(DriveE2eTest, AMinuteOfDrivingStaysOnItsWheelsOnTheGroundAndOutOfBuildingsEveryFrame) {
  const auto plan = City();
  ASSERT_NE(plan, nullptr);
  const game::CarTable cars = content::LoadCarTable();
  const game::CarSpec* small = game::FindCar(cars, "SmallCar");
  ASSERT_NE(small, nullptr);
  const nlohmann::json state = Run(kMinuteDrive, "60", "s.json", "trace.jsonl");
  ASSERT_TRUE(state["vehicles"]["player"].is_object());
  const std::vector<nlohmann::json> frames = ReadJsonLines(dir.File("trace.jsonl"));
  ASSERT_GE(frames.size(), 3500u);
  // The block's four sides in the order the drive takes them: the avenue north, the street
  // along its north side west, the street down its west side south, the street along its
  // south side east. A leg counts once the car is well along it, heading its way.
  struct Leg {
    const char* name;
    float x0, x1, z0, z1, fx, fz;
  };
  const Leg legs[] = {{"up the avenue", -5, 5, 20, 80, 0, 1},
                      {"west along the north side", -80, -10, 85, 95, -1, 0},
                      {"south down the west side", -95, -85, 10, 80, 0, -1},
                      {"east along the south side", -80, -40, -5, 5, 1, 0}};
  size_t legsDone = 0;
  // Every frame the player drives: on its wheels, its body on the ground (not under it,
  // not flying off a kerb) and none of its corners in a building.
  int driven = 0;
  float lowestUp = 1;
  for (const nlohmann::json& frame : frames) {
    for (const nlohmann::json& car : frame["cars"]) {
      if (car["status"] != 3) continue;
      ++driven;
      const float x = car["pos"][0], y = car["pos"][1], z = car["pos"][2];
      const float fx = car["fwd"][0], fz = car["fwd"][1];
      const std::string at = "frame " + frame["frame"].dump() + " at " + car["pos"].dump();
      lowestUp = std::min(lowestUp, car["up"].get<float>());
      if (legsDone < std::size(legs)) {
        const Leg& leg = legs[legsDone];
        if (x > leg.x0 && x < leg.x1 && z > leg.z0 && z < leg.z1 && fx * leg.fx + fz * leg.fz > 0.9f) ++legsDone;
      }
      ASSERT_GT(car["up"].get<float>(), 0.9f) << at << ": not flipped";
      ASSERT_NEAR(y, plan->SurfaceHeightAt(x, z), 0.3f) << at << ": on the ground";
      const float halfLength = small->bodySize.z * 0.5f, halfWidth = small->bodySize.x * 0.5f;
      for (float along : {-halfLength, halfLength}) {
        for (float side : {-halfWidth, halfWidth}) {
          const float cx = x + fx * along + fz * side, cz = z + fz * along - fx * side;
          ASSERT_FALSE(plan->InsideBuilding(cx, cz)) << at << ": a corner in a building";
        }
      }
    }
  }
  EXPECT_GT(driven, 3000) << "the player drove for most of the minute";
  EXPECT_EQ(legsDone, std::size(legs)) << "the drive missed the leg " << (legsDone < std::size(legs) ? legs[legsDone].name : "");
  // Round the third corner and stopped in the street along the block's south side, facing east.
  const nlohmann::json& last = state["vehicles"]["player"];
  EXPECT_NEAR(last["position"][2].get<float>(), 0.0f, 4.5f) << last["position"];
  EXPECT_GT(last["position"][0].get<float>(), -80.0f) << last["position"];
  EXPECT_LT(last["position"][0].get<float>(), -10.0f) << last["position"];
  EXPECT_GT(lowestUp, 0.9f);
  for (const auto& w : state["vehicles"]["player"]["wheels"]) EXPECT_TRUE(w["grounded"].get<bool>());
}

}  // namespace
}  // namespace sky::test
