// The city through the real binary: the state report's "city" section, a changed seed,
// and `--view`.
#include <gtest/gtest.h>

#include "run_binary.h"

namespace sky::test {
namespace {

// Launches the real program headless for three frames on the GamePlay scene, keeping its data and
// its state report in a temporary folder, then parses that report for the caller. Extra flags go
// after the standard ones. A bad exit code is only an EXPECT, so the report is still read
// afterwards. The tests then look at one report, or set two from different runs side by side.
nlohmann::json RunCity(const TempDir& dir, const std::string& name, std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"--headless", "--scene", "GamePlay", "--frames", "3", "--data-dir", dir.path(),
                                "--state", dir.File(name)};
  args.insert(args.end(), extra.begin(), extra.end());
  RunResult r = RunSkyline(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return ReadJson(dir.File(name));
}

TEST(CityRun, TheStateReportsTheCitysSizeAndPlaces) {
  TempDir dir;
  nlohmann::json s = RunCity(dir, "s.json", {"--view", "aerial"});
  const nlohmann::json& city = s["city"];
  ASSERT_TRUE(city.is_object()) << s.dump();
  for (const char* key : {"blocks", "buildings", "waypoints", "junctions"}) EXPECT_GT(city[key].get<int>(), 10) << key;
  EXPECT_TRUE(city["nav_polygons"].is_number());
  for (const char* place : {"GunShop0Point", "Pool0", "Helipad", "WheelCheckpoint", "GymDoor", "ClubDoor"}) {
    ASSERT_TRUE(city["places"].contains(place)) << place;
    EXPECT_EQ(city["places"][place].size(), 3u);
  }
  EXPECT_LT(s["stats"]["draw_calls"].get<double>(), 300.0);
}

TEST(CityRun, AnotherSeedBuildsAnotherCityWithTheSamePlaces) {
  TempDir dir;
  nlohmann::json a = RunCity(dir, "a.json");
  nlohmann::json b = RunCity(dir, "b.json", {"--seed", "99"});
  // No --seed was passed to the first run, so this also pins the default seed at 1.
  EXPECT_EQ(a["city"]["seed"], 1);
  EXPECT_EQ(b["city"]["seed"], 99);
  EXPECT_EQ(a["city"]["places"], b["city"]["places"]);
  EXPECT_EQ(a["player"], b["player"]) << "the play starts in the same place";
}

TEST(CityRun, AnUnknownViewpointIsRefusedNamingTheOnesThereAre) {
  TempDir dir;
  RunResult r = RunSkyline({"--headless", "--frames", "2", "--data-dir", dir.path(), "--view", "moon"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("no viewpoint named \"moon\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("street, wheel, water, aerial"), std::string::npos) << r.err;
  // The flag is the last argument here, so it has no value to take. That ends with exit code 2,
  // just like an unknown viewpoint name.
  RunResult bare = RunSkyline({"--view"});
  EXPECT_EQ(bare.exitCode, 2);
  EXPECT_NE(bare.err.find("--view needs a value"), std::string::npos) << bare.err;
}

}  // namespace
}  // namespace sky::test
