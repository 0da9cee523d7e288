// The real game with a content folder of its own: a changed character value changes how
// the player walks, with no rebuild, and a broken gun file is one warning line naming the
// file, the place and the reason while the game starts and plays as usual.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/data/game_tables.h"
#include "engine/math/vec.h"
#include "run_binary.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

struct Played {
  RunResult run;
  Vec3 position;
};

// Plays the gameplay scene for `seconds` (walking forward from 0.2 s when `walk`) with
// `contentDir` as the content folder.
Played Play(const std::string& contentDir, bool walk, double seconds) {
  TempDir dir;
  WriteFile(dir.File("input.txt"), walk ? "0.2 key down W\n" : "");
  setenv("SKYLINE_CONTENT_DIR", contentDir.c_str(), 1);
  Played p;
  p.run = RunSkyline({"--headless", "--scene", "GamePlay", "--seed", "1", "--seconds", std::to_string(seconds),
                      "--input", dir.File("input.txt"), "--data-dir", dir.path(), "--state", dir.File("state.json")});
  unsetenv("SKYLINE_CONTENT_DIR");
  EXPECT_EQ(p.run.exitCode, 0) << p.run.err;
  if (p.run.exitCode != 0) return p;
  const nlohmann::json at = ReadJson(dir.File("state.json"))["player"]["position"];
  if (at.is_array() && at.size() == 3) p.position = {at[0].get<float>(), at[1].get<float>(), at[2].get<float>()};
  return p;
}

float FlatDistance(Vec3 a, Vec3 b) { return Vec2{a.x - b.x, a.z - b.z}.magnitude(); }

TEST(DataFolder, AChangedWalkSpeedWalksFurtherAndABrokenGunFileIsOneWarning) {
  ExpectLog(LogLevel::Warning, "guns.json: line 2, column 32: not valid JSON (number overflow parsing '1e400'); using the built-in guns.json");
  TempDir content;
  std::string characters(content::BuiltInDataText("characters.json"));
  const std::string from = R"("walk_speed": 1.0)";
  ASSERT_NE(characters.find(from), std::string::npos);
  characters.replace(characters.find(from), from.size(), R"("walk_speed": 1.6)");
  WriteFile(content.File("characters.json"), characters);
  WriteFile(content.File("cars.json"), std::string(content::BuiltInDataText("cars.json")));
  WriteFile(content.File("bikes.json"), std::string(content::BuiltInDataText("bikes.json")));
  WriteFile(content.File("helicopter.json"), std::string(content::BuiltInDataText("helicopter.json")));
  WriteFile(content.File("boats.json"), std::string(content::BuiltInDataText("boats.json")));
  WriteFile(content.File("people.json"), std::string(content::BuiltInDataText("people.json")));
  WriteFile(content.File("guns.json"), "{\"guns\": [\n  {\"name\": \"Pistol\", \"damage\": 1e400}\n]}\n");

  const Played start = Play("", false, 0.2);
  const Played usual = Play("", true, 2.5);
  const Played changed = Play(content.path(), true, 2.5);

  const float usualWalk = FlatDistance(start.position, usual.position);
  const float changedWalk = FlatDistance(start.position, changed.position);
  EXPECT_GT(usualWalk, 1.0f);
  EXPECT_GT(changedWalk, usualWalk * 1.3f) << "usual " << usualWalk << " m, changed " << changedWalk << " m";

  const std::string warning = "[warning] " + content.File("guns.json") +
                              ": line 2, column 32: not valid JSON (number overflow parsing '1e400'); using the "
                              "built-in guns.json";
  EXPECT_NE(changed.run.err.find(warning), std::string::npos) << changed.run.err;
  EXPECT_EQ(usual.run.err.find("[warning]"), std::string::npos) << usual.run.err;
}

}  // namespace
}  // namespace sky::test
