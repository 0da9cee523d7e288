// The state report of the real game and `--start-at`: every top-level key with its type,
// the log's counts, a saved store that is not UTF-8, and the player standing at named
// places of the city (the gun shops' counters set isOnGunShopingPoint).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/prefs/preference_store.h"
#include "run_binary.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

using nlohmann::json;

// Plays the GamePlay scene in a temporary folder and checks the JSON report the run writes. Args
// puts the fixed arguments before a test's own, and Play runs them and parses the report. The
// place tests compare the player's position with the places listed in that same report, so no
// coordinates are written here. A test that needs a particular store or input script writes it
// into the folder before the run. Tests that expect a refusal call RunSkyline themselves, because
// Play counts a nonzero exit as a failure.
std::vector<std::string> Args(const TempDir& dir, std::vector<std::string> extra, const char* seconds = "1") {
  std::vector<std::string> args = {"--headless", "--scene", "GamePlay", "--seconds", seconds,
                                   "--data-dir", dir.path(), "--state", dir.File("state.json")};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// Plays a second and returns the report (null when the run failed).
json Play(const TempDir& dir, std::vector<std::string> extra = {}, const char* seconds = "1") {
  RunResult r = RunSkyline(Args(dir, std::move(extra), seconds));
  // ASSERT_EQ cannot be used in a function that returns a value. The failure is recorded here, and
  // the null result lets the caller stop at its is_object check.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (r.exitCode != 0) return nullptr;
  return ReadJson(dir.File("state.json"));
}

// Compares item by item; an empty or null list gives false.
bool Lists(const json& list, const char* name) {
  for (const json& item : list)
    if (item == name) return true;
  return false;
}

TEST(StateFile, CarriesEveryTopLevelKeyWithItsType) {
  TempDir dir;
  // Asks for the touch controls whose panel and Jump button are looked up at the end of the test.
  const json s = Play(dir, {"--controls", "touch"});
  ASSERT_TRUE(s.is_object());
  const struct {
    const char* key;
    json::value_t type;
  } keys[] = {
      {"scene", json::value_t::string},     {"loading", json::value_t::null},     {"frame", json::value_t::number_integer},
      {"time", json::value_t::number_float}, {"timeScale", json::value_t::number_float},
      {"GlobalConstant", json::value_t::object}, {"prefs", json::value_t::object}, {"player", json::value_t::object},
      {"camera", json::value_t::object},    {"city", json::value_t::object},      {"ui", json::value_t::object},
      {"log", json::value_t::object},       {"stats", json::value_t::object},
  };
  for (const auto& k : keys) {
    // Has to stop the test: reading a missing key of a const json with [] is undefined.
    ASSERT_TRUE(s.contains(k.key)) << k.key;
    // Counts may come out signed or unsigned.
    const json::value_t t = s[k.key].type() == json::value_t::number_unsigned ? json::value_t::number_integer : s[k.key].type();
    EXPECT_EQ(t, k.type) << k.key << ": " << s[k.key];
  }
  EXPECT_EQ(s["scene"], "GamePlay");

  const json& player = s["player"];
  EXPECT_EQ(player["health"], 100.0);
  EXPECT_TRUE(player["stamina"].is_number()) << player;
  // The key must be there and hold null; leaving it out does not count as being on foot.
  EXPECT_TRUE(player.contains("vehicle") && player["vehicle"].is_null()) << player;
  EXPECT_EQ(player["swimming"], false);

  // The on-screen controls are the shown widgets of this scene.
  EXPECT_TRUE(Lists(s["ui"]["panels"], "TouchControls")) << s["ui"];
  EXPECT_TRUE(Lists(s["ui"]["buttons"], "Jump")) << s["ui"];
  EXPECT_TRUE(s["ui"]["texts"].is_object());
  EXPECT_TRUE(s["log"]["warnings"].is_number_integer() && s["log"]["errors"].is_number_integer()) << s["log"];
}

TEST(StateFile, LogCountsTheRunsWarnings) {
  ExpectLog(LogLevel::Warning, "GameController: mission 99 is out of range, using 10");
  // The clean folder gives the baseline, so the test does not depend on how many warnings an
  // ordinary run logs.
  TempDir clean, damaged;
  const json before = Play(clean);
  // A saved mission past the last one is a warning, and the play goes on.
  RunResult set = RunSkyline({"prefs", "set", "mission", "int", "99", "--data-dir", damaged.path()});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  const json after = Play(damaged);
  ASSERT_TRUE(before.is_object() && after.is_object());
  EXPECT_GT(after["log"]["warnings"].get<int>(), before["log"]["warnings"].get<int>()) << after["log"];
  EXPECT_EQ(after["log"]["errors"], before["log"]["errors"]);
}

TEST(StateFile, AStoreThatIsNotUtf8StillGivesAValidReport) {
  TempDir dir;
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    // The byte ff never occurs in UTF-8, and e9 opens a three-byte sequence that the string ends
    // too early to complete. The space after \xff also ends the escape, which would swallow a hex
    // digit placed there.
    store.SetString("player\xff name", "Zo\xe9");
    store.SetInt("coins", 40);
    store.Save();
  }
  RunResult r = RunSkyline(Args(dir, {}, "0.2"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json s = json::parse(ReadFile(dir.File("state.json")));  // throws on invalid UTF-8
  // Each bad byte comes out as ef bf bd, the UTF-8 form of the replacement character U+FFFD, in
  // the key as well as in the value.
  EXPECT_EQ(s["prefs"]["player\xef\xbf\xbd name"]["value"], "Zo\xef\xbf\xbd") << s["prefs"];
  EXPECT_EQ(s["prefs"]["coins"]["value"], 40);
  // The store itself is left as it was.
  PreferenceStore store;
  // Opened afresh after the run, so the raw bytes are read from disk: the replacement belongs to
  // the report alone.
  ASSERT_TRUE(store.Open(dir.path()));
  EXPECT_EQ(store.GetString("player\xff name"), "Zo\xe9");
}

// Level distance between two [x, y, z] arrays, with the height left out: [1, 5, 2] and [4, 9, 6]
// are hypot(-3, -4) = 5 apart.
float Across(const json& a, const json& b) {
  return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

TEST(StartAt, TheGunShopCountersSetTheShopFlag) {
  for (const char* counter : {"GunShop0Point", "GunShop1Point"}) {
    TempDir dir;
    const json s = Play(dir, {"--start-at", counter});
    ASSERT_TRUE(s.is_object()) << counter;
    EXPECT_EQ(s["GlobalConstant"]["isOnGunShopingPoint"], true) << counter;
    EXPECT_LT(Across(s["player"]["position"], s["city"]["places"][counter]), 0.3f) << counter;
  }
  // The run without --start-at shows that the flag is not simply true at every start.
  TempDir dir;
  EXPECT_EQ(Play(dir)["GlobalConstant"]["isOnGunShopingPoint"], false) << "the mission's spawn is no counter";
}

TEST(StartAt, WalkingOffTheCounterClearsTheShopFlag) {
  TempDir dir;
  // S is never released, so the player walks for the remaining 2.8 of the 3 seconds.
  WriteFile(dir.File("walk.txt"), "0.2 key down S\n");
  const json s = Play(dir, {"--start-at", "GunShop0Point", "--input", dir.File("walk.txt")}, "3");
  ASSERT_TRUE(s.is_object());
  // Shows that the player really left the counter, so that the cleared flag below can be put down
  // to the walk.
  EXPECT_GT(Across(s["player"]["position"], s["city"]["places"]["GunShop0Point"]), 3.0f) << s["player"];
  EXPECT_EQ(s["GlobalConstant"]["isOnGunShopingPoint"], false);
}

// Open places stand the player on their point; a closed shop's own point, in its walls,
// stands it at the door.
TEST(StartAt, PlacesStandThePlayerOnTheGround) {
  // The second name is the place whose point the player is measured against. It differs from the
  // first only for the two shops: PizzaShop is checked at PizzaShopDoor and GunShop1 at
  // GunShop1Door.
  const struct {
    const char* place;
    const char* standsAt;
  } cases[] = {
      {"GymInterior", "GymInterior"},   {"ClubDanceFloor", "ClubDanceFloor"}, {"CarPark", "CarPark"},
      {"ParkingSpot5", "ParkingSpot5"}, {"WheelCheckpoint", "WheelCheckpoint"}, {"Helipad", "Helipad"},
      {"PoliceStationYard", "PoliceStationYard"}, {"PizzaShop", "PizzaShopDoor"}, {"GunShop1", "GunShop1Door"},
  };
  for (const auto& c : cases) {
    // A new folder for each place, so nothing saved by one run reaches the next.
    TempDir dir;
    const json s = Play(dir, {"--start-at", c.place});
    ASSERT_TRUE(s.is_object()) << c.place;
    const json& player = s["player"];
    const json& spot = s["city"]["places"][c.standsAt];
    EXPECT_EQ(player["grounded"], true) << c.place;
    EXPECT_LT(Across(player["position"], spot), 0.3f) << c.place << ": " << player["position"] << " " << spot;
    // Height is checked separately because Across ignores it; a player on another level above or
    // below the point would pass the line before.
    EXPECT_NEAR(player["position"][1].get<float>(), spot[1].get<float>(), 0.3f) << c.place;
  }
}

TEST(StartAt, AnUnknownPlaceIsRefusedWithTheNamesThereAre) {
  TempDir dir;
  RunResult r = RunSkyline(Args(dir, {"--start-at", "Moon"}));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("no place named \"Moon\""), std::string::npos) << r.err;
  // One known name stands for the list of places the message has to offer.
  EXPECT_NE(r.err.find("GunShop0Point"), std::string::npos) << r.err;
  // An empty name gets a message of its own. The run gives no scene, data folder or report, so the
  // name alone must bring exit code 2.
  RunResult empty = RunSkyline({"--headless", "--start-at", ""});
  EXPECT_EQ(empty.exitCode, 2);
  EXPECT_NE(empty.err.find("--start-at needs the name of a place"), std::string::npos) << empty.err;
}

}  // namespace
}  // namespace sky::test
