// The city's people in the real game: a minute standing on the avenue, and a walk of
// 300 m down it. People keep to where people can be (never in a building, a car or below
// the ground), some are out on the streets, the spawner's count is the real count and
// never passes its limit, and the crowd round the player stays about as big on the walk.
#include <gtest/gtest.h>

#include <cmath>

#include "run_binary.h"

namespace sky::test {
namespace {

using nlohmann::json;

json Play(const TempDir& dir, const std::string& seconds, const std::vector<std::string>& extra) {
  std::vector<std::string> args{"--headless", "--scene", "GamePlay", "--seconds", seconds,
                                "--data-dir", dir.path(), "--state", dir.File("state.json")};
  args.insert(args.end(), extra.begin(), extra.end());
  RunResult r = RunSkyline(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (r.exitCode != 0) return nullptr;
  return ReadJson(dir.File("state.json"));
}

int Alive(const json& people) {
  int n = 0;
  for (const auto& [kind, count] : people["alive"].items()) n += count.get<int>();
  return n;
}

void ExpectPeopleWherePeopleCanBe(const json& p) {
  EXPECT_EQ(p["inside_buildings"], 0) << p["list"].dump();
  EXPECT_EQ(p["below_ground"], 0);
  EXPECT_EQ(p["in_cars"], 0);
  EXPECT_EQ(p["spawned"], p["spawned_real"]) << "the spawner's count is the real count";
  EXPECT_LE(p["spawned"].get<int>(), p["maxHumans"].get<int>());
}

TEST(PeopleE2E, AMinuteOnTheAvenueShowsAStreetFullOfPeopleWhereTheyCanBe) {
  TempDir dir;
  json s = Play(dir, "60", {"--start-at", "Mission0"});
  ASSERT_TRUE(s.is_object());
  const json& p = s["people"];
  EXPECT_GE(Alive(p), 60) << p.dump();
  EXPECT_GE(p["within_60m"].get<int>(), 35);
  ExpectPeopleWherePeopleCanBe(p);
  EXPECT_GE(p["on_road"].get<int>(), 1) << "someone is crossing a street";
  int walking = 0;
  for (const json& person : p["list"]) walking += person["doing"] == "walking";
  EXPECT_GE(walking, 50);
  EXPECT_EQ(s["log"]["warnings"], 0);
  EXPECT_EQ(s["log"]["errors"], 0);
}

TEST(PeopleE2E, Walking300MetresDownTheAvenueKeepsTheCrowdRoundThePlayer) {
  TempDir dir;
  // The walk starts downtown at the ninth mission's start, facing down the avenue.
  ASSERT_EQ(RunSkyline({"prefs", "set", "mission", "9", "--data-dir", dir.path()}).exitCode, 0);
  WriteFile(dir.File("walk.txt"), "0.5 key down W\n");
  json before = Play(dir, "2", {});
  json after = Play(dir, "90", {"--input", dir.File("walk.txt")});
  ASSERT_TRUE(before.is_object());
  ASSERT_TRUE(after.is_object());
  const json& from = before["player"]["position"];
  const json& to = after["player"]["position"];
  const float walked = std::hypot(to[0].get<float>() - from[0].get<float>(), to[2].get<float>() - from[2].get<float>());
  EXPECT_GE(walked, 280.0f) << to.dump();
  const int start = before["people"]["within_60m"].get<int>(), end = after["people"]["within_60m"].get<int>();
  EXPECT_GE(start, 35);
  EXPECT_GE(end, start * 3 / 4) << "about as many people round the player after the walk";
  ExpectPeopleWherePeopleCanBe(after["people"]);
}

}  // namespace
}  // namespace sky::test
