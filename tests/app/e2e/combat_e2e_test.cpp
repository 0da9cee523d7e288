// Fighting in the real game as a new player would, driven by input scripts and read from
// the state report: drawing a gun and holding V (the first-shot delay, the rate, the
// ammunition, the clip's reload, nothing without ammunition), an aimed shot killing the
// target under the crosshair once, and a rocket that shakes the view and whose blast takes
// the targets around the one it hits and none of the group beyond.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_binary.h"

namespace sky::test {
namespace {

// Owned guns [0, 3] (pistol, rocket launcher), as the saved array holds them.
constexpr const char* kPistolAndRocketLauncher = "AQAAAAADAAAA";

// Plays the gameplay scene headless with saved values and an input script; the state
// report, or null when the run failed.
nlohmann::json Play(const std::vector<std::pair<std::string, std::string>>& prefs, const std::string& script,
                    double seconds) {
  TempDir dir;
  for (const auto& [key, value] : prefs) {
    const bool number = value.find_first_not_of("0123456789") == std::string::npos;
    RunResult set = RunSkyline({"prefs", "set", key, number ? "int" : "string", value, "--data-dir", dir.path()});
    EXPECT_EQ(set.exitCode, 0) << set.err;
  }
  WriteFile(dir.File("input.txt"), script);
  std::ostringstream time;
  time << seconds;
  RunResult run = RunSkyline({"--headless", "--scene", "GamePlay", "--seconds", time.str(), "--input",
                              dir.File("input.txt"), "--data-dir", dir.path(), "--state", dir.File("state.json")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  if (run.exitCode != 0) return nullptr;
  nlohmann::json state = ReadJson(dir.File("state.json"));
  EXPECT_EQ(state["log"]["warnings"], 0);
  EXPECT_EQ(state["log"]["errors"], 0);
  return state;
}

const nlohmann::json& G(const nlohmann::json& s) { return s["GlobalConstant"]; }

// B takes shoot control; V is held from 1 s on.
constexpr const char* kDrawAndHoldV = "0.5 key down B\n0.6 key up B\n1.0 key down V\n";

TEST(CombatE2E, VFiresAfterTheFirstShotDelayAtThePistolsRateAndAnEmptyClipReloads) {
  // The pistol: 0.25 s gate (shots 0.5 s apart, plus a frame), 12 rounds, 1.2 s reload.
  struct Case {
    double seconds;
    int spent;       // rounds of ammoCount
    int clip;        // rounds left in the clip
    bool reloading;
  };
  const Case cases[] = {
      {1.35, 0, 12, false},  // V held 0.35 s: the countdown (run down by two sources) still runs
      {1.45, 1, 11, false},  // the first shot
      {3.0, 4, 8, false},    // then one every 0.52 s
      {7.5, 12, 0, true},    // the clip ran out at the twelfth: reloading
      {8.6, 13, 11, false},  // reloaded, firing again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    nlohmann::json s = Play({{"Ammo", "150"}}, kDrawAndHoldV, c.seconds);
    ASSERT_FALSE(s.is_null());
    EXPECT_TRUE(G(s)["isShootControlOn"].get<bool>());
    EXPECT_EQ(G(s)["ammoCount"], 150 - c.spent) << "one round a shot";
    EXPECT_EQ(s["player"]["gun"], 0);
    EXPECT_EQ(s["player"]["reloading"], c.reloading);
    EXPECT_EQ(G(s)["isReloadingTime"], c.reloading);
    EXPECT_EQ(s["player"]["ammo"], c.clip);
  }
}

TEST(CombatE2E, AReleasedVRestoresTheDelayAndWithoutAmmunitionNothingFires) {
  nlohmann::json tap = Play({{"Ammo", "150"}}, "0.5 key down B\n0.6 key up B\n1.0 key down V\n1.2 key up V\n", 2);
  ASSERT_FALSE(tap.is_null());
  EXPECT_EQ(G(tap)["ammoCount"], 150) << "a tap shorter than the delay";
  EXPECT_FLOAT_EQ(G(tap)["firtFireTime"].get<float>(), 0.8f);
  EXPECT_EQ(tap["projectiles"], 0);

  nlohmann::json empty = Play({}, kDrawAndHoldV, 3);
  ASSERT_FALSE(empty.is_null());
  EXPECT_EQ(G(empty)["ammoCount"], 0);
  EXPECT_TRUE(G(empty)["isAmmoOut"].get<bool>());
  EXPECT_EQ(G(empty)["totalKill"], 0);
  EXPECT_EQ(empty["player"]["ammo"], 12) << "the clip is untouched";
  EXPECT_EQ(empty["ui"]["texts"]["AmmoText"], "Out of ammo");
  EXPECT_EQ(tap["ui"]["texts"]["AmmoText"], "Ammo 150");
}

TEST(CombatE2E, AnAimedShotKillsTheTargetUnderTheCrosshairOnce) {
  // The first view's crosshair lies on the middle one of the row of targets ahead.
  nlohmann::json before = Play({{"Ammo", "150"}}, kDrawAndHoldV, 1.3);
  nlohmann::json after = Play({{"Ammo", "150"}}, kDrawAndHoldV, 4);
  ASSERT_FALSE(before.is_null());
  ASSERT_FALSE(after.is_null());
  EXPECT_EQ(G(before)["totalKill"], 0);
  EXPECT_EQ(G(after)["ammoCount"], 144) << "six shots";
  EXPECT_EQ(G(after)["totalKill"], 1) << "one target, one kill; the later shots find none under the crosshair";
  EXPECT_FALSE(G(after)["isFireing"].get<bool>()) << "no shot left pending";
}

TEST(CombatE2E, ARocketsBlastTakesTheTargetsInItsRadiusAndNoneBeyond) {
  // Q switches to the rocket launcher (owned guns 0 and 3); V fires one rocket at the row
  // of three targets 2 m apart; the group of four 16 m beyond stays.
  const std::string script = "0.5 key down B\n0.6 key up B\n1.0 key down Q\n1.01 key up Q\n1.5 key down V\n2.5 key up V\n";
  nlohmann::json s = Play({{"Ammo", "150"}, {"PurchasedItem", kPistolAndRocketLauncher}}, script, 3.5);
  ASSERT_FALSE(s.is_null());
  EXPECT_EQ(G(s)["CurrrentGun"], 3);
  EXPECT_EQ(s["player"]["gun"], 3);
  EXPECT_EQ(G(s)["luncerAmo"], 2) << "one rocket of the three";
  EXPECT_EQ(s["player"]["missiles"], 2);
  EXPECT_EQ(G(s)["ammoCount"], 150) << "rockets spend no bullets";
  EXPECT_EQ(G(s)["totalKill"], 3);
  EXPECT_EQ(s["projectiles"], 0) << "the rocket is spent";
  EXPECT_LT(s["camera"]["shake"]["offset"].get<float>(), 0.001f) << "the shake has died away";

  // A tenth of a second after the rocket leaves (at 1.9 s) the view still trembles.
  nlohmann::json launch = Play({{"Ammo", "150"}, {"PurchasedItem", kPistolAndRocketLauncher}}, script, 2.0);
  ASSERT_FALSE(launch.is_null());
  EXPECT_EQ(G(launch)["luncerAmo"], 2);
  EXPECT_GT(launch["camera"]["shake"]["offset"].get<float>(), 0.01f);
  EXPECT_GT(launch["camera"]["shake"]["force"].get<float>(), 0.1f);
}

TEST(CombatE2E, WalkingOverMoneyPaysEachPickupOnceAndAFullPlayerLeavesTheHealthBag) {
  // Straight ahead of the first start: a health bag, a stamina drink and two money pickups.
  nlohmann::json s = Play({{"coins", "100"}}, "0.5 key down W\n3.5 key up W\n", 4);
  ASSERT_FALSE(s.is_null());
  const int paid = s["prefs"]["coins"]["value"].get<int>() - 100;
  // Two pickups of 20, 30 or 40 each; one paid per shape of the player would be 3x more.
  EXPECT_GE(paid, 40);
  EXPECT_LE(paid, 80);
  EXPECT_EQ(paid % 10, 0);
  EXPECT_FLOAT_EQ(s["player"]["health"].get<float>(), 100);
}

}  // namespace
}  // namespace sky::test
