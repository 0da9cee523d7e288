// The city's traffic in the real game: the player stands by the crossing at the centre of
// the city for a minute; the report's "traffic" shows cars round the player, moving and
// held at lights, the lights cycling, and the same run twice gives the same report.
#include <gtest/gtest.h>

#include "run_binary.h"

namespace sky::test {
namespace {

using nlohmann::json;

json PlayMinute(const TempDir& dir) {
  RunResult r = RunSkyline({"--headless", "--scene", "GamePlay", "--seconds", "60", "--seed", "3", "--data-dir",
                            dir.path(), "--state", dir.File("state.json")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (r.exitCode != 0) return nullptr;
  return ReadJson(dir.File("state.json"));
}

TEST(TrafficE2E, AMinuteByAJunctionShowsTrafficRoundThePlayerAndRepeatsExactly) {
  TempDir dirA, dirB;
  json a = PlayMinute(dirA);
  json b = PlayMinute(dirB);
  ASSERT_TRUE(a.is_object());
  ASSERT_TRUE(b.is_object());
  const json& t = a["traffic"];

  EXPECT_GE(t["within_100m"].get<int>(), 25) << t.dump();
  EXPECT_GE(t["moving"].get<int>(), 5);
  EXPECT_GE(t["stopped_at_light"].get<int>(), 1);
  EXPECT_EQ(a["log"]["warnings"], 0);
  EXPECT_EQ(a["log"]["errors"], 0);

  // No car held at a light has its foot on the throttle; no two cars share a place and none
  // rides on another (their bodies stay at road height, about 18.6 m).
  const json& cars = a["vehicles"]["cars"];
  for (const json& car : t["list"]) {
    if (car["light"].get<bool>()) {
      EXPECT_LE(car["throttle"].get<float>(), 0.0f) << car.dump();
    }
  }
  for (size_t i = 0; i < cars.size(); ++i) {
    const json& p = cars[i]["position"];
    EXPECT_NEAR(p[1].get<float>(), 18.8f, 1.0f) << cars[i].dump();
    for (size_t k = i + 1; k < cars.size(); ++k) {
      const json& q = cars[k]["position"];
      const float dx = p[0].get<float>() - q[0].get<float>(), dz = p[2].get<float>() - q[2].get<float>();
      EXPECT_GT(dx * dx + dz * dz, 1.5f * 1.5f) << cars[i].dump() << " " << cars[k].dump();
    }
  }

  // The crossing by the player has lights that run through their phases.
  bool found = false;
  for (const json& j : t["junctions"]) {
    if (j["name"] != "Junction_0_0") continue;
    found = true;
    EXPECT_GE(j["phase"].get<int>(), 1);
    EXPECT_LE(j["phase"].get<int>(), 2);
    int go = 0, stop = 0, wait = 0;
    for (const json& m : j["branches"]) {
      go += m == 1;
      stop += m == 3;
      wait += m == 2;
    }
    EXPECT_TRUE(wait == 4 || (go == 2 && stop == 2)) << j.dump();
  }
  EXPECT_TRUE(found);

  a.erase("stats");
  b.erase("stats");
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace sky::test
