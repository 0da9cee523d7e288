// A play starts where the saved mission says, with the saved character, and the same run
// repeats exactly.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/scenes/scenes.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/core/game_controller.h"
#include "run_binary.h"

namespace sky::test {
namespace {

// Where the scene puts spawn point `mission`, read from the scene itself.
Vec3 SpawnPoint(int mission) {
  // Loads the scene inside the test process. The clock and the preference store are shared by the
  // whole process, so both are reset first to keep earlier tests from affecting the load.
  content::RegisterScenes();
  Time::Reset();
  PreferenceStore::Instance().DeleteAll();
  Scene scene;
  EXPECT_TRUE(scene.LoadNow("GamePlay"));
  auto* controller = scene.FindObjectOfType<game::GameController>();
  EXPECT_NE(controller, nullptr);
  // With no controller or too high an index, the caller gets a default Vec3.
  if (!controller || mission >= static_cast<int>(controller->PlayerSpawnPoints.size())) return {};
  // Copied out by value, because the spawn point belongs to the scene that is cleared next.
  Vec3 p = controller->PlayerSpawnPoints[static_cast<size_t>(mission)]->transform().position();
  scene.Clear();
  return p;
}

// A failed ASSERT here leaves only this helper, and the calling test goes on.
void ExpectAt(const nlohmann::json& player, Vec3 expected) {
  ASSERT_TRUE(player.is_object()) << player;
  const auto& p = player["position"];
  EXPECT_NEAR(p[0].get<double>(), expected.x, 1e-3);
  EXPECT_NEAR(p[1].get<double>(), expected.y, 1e-3);
  EXPECT_NEAR(p[2].get<double>(), expected.z, 1e-3);
}

// Runs given the same folder share its saved preferences, which is how a mission set between two
// runs reaches the second.
std::vector<std::string> HeadlessRun(const TempDir& dir, const std::string& state) {
  return {"--headless", "--scene", "GamePlay", "--seconds", "1", "--data-dir", dir.path(), "--state", state};
}

TEST(PlayStart, EmptySaveStartsAtSpawnPointZeroThenTheSavedMission) {
  TempDir dir;
  RunResult first = RunSkyline(HeadlessRun(dir, dir.File("s0.json")));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  nlohmann::json s0 = ReadJson(dir.File("s0.json"));
  EXPECT_EQ(s0["scene"], "GamePlay");
  // One second of play is 60 frames.
  EXPECT_EQ(s0["frame"], 60);
  ExpectAt(s0["player"], SpawnPoint(0));
  // A silent run makes no sound: nothing was synthesised to cache.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename().string().rfind("sound_", 0), 0u) << entry.path();

  // A separate process writes the mission, so the later run can learn of it only from what was
  // saved in the folder.
  RunResult set = RunSkyline({"prefs", "set", "mission", "int", "2", "--data-dir", dir.path()});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  RunResult list = RunSkyline({"prefs", "list", "--data-dir", dir.path()});
  EXPECT_NE(list.out.find("mission int 2"), std::string::npos) << list.out;

  RunResult second = RunSkyline(HeadlessRun(dir, dir.File("s2.json")));
  ASSERT_EQ(second.exitCode, 0) << second.err;
  nlohmann::json s2 = ReadJson(dir.File("s2.json"));
  ExpectAt(s2["player"], SpawnPoint(2));
  EXPECT_EQ(s2["prefs"]["mission"]["type"], "int");
  EXPECT_EQ(s2["prefs"]["mission"]["value"], 2);
}

TEST(PlayStart, SameSeedAndInputGiveTheSameStateApartFromTimings) {
  TempDir dir;
  // The last event is at 0.8 s, inside the one-second run, so the compared states include the
  // effect of every line.
  WriteFile(dir.File("walk.txt"), "0.1 key down W\n0.6 key up W\n0.7 axis Horizontal 0.5\n0.8 mouse 10 -5\n");
  auto run = [&](const std::string& name) {
    std::vector<std::string> args = HeadlessRun(dir, dir.File(name));
    args.insert(args.end(), {"--seed", "7", "--input", dir.File("walk.txt")});
    RunResult r = RunSkyline(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json s = ReadJson(dir.File(name));
    // Checked before the erase, which would hide a missing section. Its wall-clock timings differ
    // from run to run, so they must go before the states are compared.
    EXPECT_TRUE(s.contains("stats"));
    s.erase("stats");
    return s;
  };
  nlohmann::json a = run("a.json");
  // Uses the same data folder as the first run, so anything that run saved and that changes play
  // would show up as a difference.
  nlohmann::json b = run("b.json");
  EXPECT_FALSE(a.is_discarded());
  EXPECT_EQ(a, b);
  // Every game-state field is reported by name.
  EXPECT_EQ(a["GlobalConstant"]["firtFireTime"].get<double>(), 0.800000011920929);
  EXPECT_EQ(a["GlobalConstant"]["watchVideo"], 1);
  // The gameplay scene has no objective panel yet and starts with it closed.
  EXPECT_EQ(a["GlobalConstant"]["isGuidePanel"], false);
  // Pins the number of reported fields: adding or removing one means changing this count.
  EXPECT_EQ(a["GlobalConstant"].size(), 61u);
}

}  // namespace
}  // namespace sky::test
