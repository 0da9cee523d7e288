// The gun and character tables: the copies built into the game read cleanly, bad entries
// are refused naming the path, and a changed value in the content folder changes the
// player the game builds, with no rebuild.
#include "content/data/game_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/player_placeholders.h"
#include "engine/data/data_table.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "game/player/third_person_user_control.h"

namespace sky::content {
namespace {

TEST(GameTables, TheBuiltInCopiesReadCleanly) {
  std::string error;
  // ReadTable gives back a result that tests false when the reader refuses the document and leaves
  // the reason in error, so each assertion prints it. One error string serves both reads, because
  // the first must have succeeded for the second to run.
  auto guns = data::ReadTable<game::GunTable>(data::Document::Parse(BuiltInDataText("guns.json"), "guns.json"),
                                              game::ReadGunTable, error);
  ASSERT_TRUE(guns) << error;
  ASSERT_EQ(guns->size(), 4u);
  // Order in the table matters here: the pistol has to be first and the launcher last.
  EXPECT_TRUE((*guns)[0].isPistol());
  EXPECT_EQ((*guns)[0].price, 0) << "gun 0 is owned from the first run";
  EXPECT_TRUE(guns->back().isLauncher());
  auto characters = data::ReadTable<game::CharacterTable>(
      data::Document::Parse(BuiltInDataText("characters.json"), "characters.json"), game::ReadCharacterTable, error);
  ASSERT_TRUE(characters) << error;
  EXPECT_EQ(characters->size(), 2u);
  EXPECT_EQ((*characters)[0].templateName, "PlayerCharacter0");
}

TEST(GameTables, BadEntriesAreRefusedNamingThePath) {
  // A gun with every field valid, so that listing it twice leaves the repeated name as the only
  // fault.
  const std::string gun = R"({"name": "P", "kind": "pistol", "damage": 1, "fire_rate": 0.2, "clip": 5,
    "reload_time": 1, "spread": 1, "range": 50, "price": 0, "model_size": [0.1, 0.2, 0.1], "colour": [0, 0, 0]})";
  // Listed twice, this repeats both name and template; the expected message is about the template.
  const std::string person = R"({"name": "A", "template": "T0", "outfit": 0, "height": 1.8, "walk_speed": 1,
    "sprint_speed": 2, "price": 0})";
  struct Case {
    std::string text;
    bool guns;
    std::string error;
  };
  // The laser and outfit 12 entries also leave out most other fields. Their expected texts still
  // begin with the bad value, so that fault has to be reported ahead of the absent fields.
  const std::vector<Case> cases = {
      {R"({"guns": [)" + gun + ", " + gun + "]}", true, "t.json: guns[1].name: \"P\" is used twice"},
      {R"({"guns": [{"name": "L", "kind": "laser"}]})", true,
       "t.json: guns[0].kind: expected one of pistol, rifle, shotgun, machine_gun, rocket_launcher, got \"laser\""},
      {R"({"guns": []})", true, "t.json: guns: expected a list of 1 to 16, got []"},
      {R"({"characters": [)" + person + ", " + person + "]}", false, "t.json: characters[1].template: \"T0\" is used twice"},
      {R"({"characters": [{"name": "A", "template": "T", "outfit": 12}]})", false,
       "t.json: characters[0].outfit: expected a whole number from 0 to 11, got 12"},
  };
  for (const Case& c : cases) {
    std::string error;
    const data::Document doc = data::Document::Parse(c.text, "t.json");
    // The two reads return different types, so each is turned into a bool to give the conditional
    // one common type.
    const bool read = c.guns ? bool(data::ReadTable<game::GunTable>(doc, game::ReadGunTable, error))
                             : bool(data::ReadTable<game::CharacterTable>(doc, game::ReadCharacterTable, error));
    EXPECT_FALSE(read) << c.text;
    // Only the start of the message is compared, so a reader may add detail after it. An error
    // shorter than the expected text still fails, since substr then returns all of it.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
  }
}

// A content folder holding the shipped files with a few values changed.
class ChangedContentFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    dir_ = std::filesystem::path(::testing::TempDir()) / ("tables_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    setenv("SKYLINE_CONTENT_DIR", dir_.c_str(), 1);
  }
  // The variable is process-wide, so it is cleared before the folder goes; a later test would
  // otherwise be pointed at a deleted path.
  void TearDown() override {
    unsetenv("SKYLINE_CONTENT_DIR");
    std::filesystem::remove_all(dir_);
  }
  // The built-in file `name` with each `from` replaced by its `to`.
  void WriteChanged(const std::string& name, const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string text(BuiltInDataText(name));
    // Edits run in order on the text left by the one before, and each replaces only the first
    // match. A string found in both characters therefore changes the earlier one.
    for (const auto& [from, to] : edits) {
      const size_t at = text.find(from);
      // A failed assertion returns from this helper before the file is written, but does not end
      // the calling test.
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before anything reads it.
    std::ofstream(dir_ / name) << text;
  }
  std::filesystem::path dir_;
};

TEST_F(ChangedContentFolder, AChangedValueChangesTheBuiltPlayer) {
  WriteChanged("characters.json",
               {{R"("height": 1.8, "mass": 70)", R"("height": 2.1, "mass": 90)"}, {R"("walk_speed": 1.0)", R"("walk_speed": 1.4)"}});
  WriteChanged("guns.json", {{R"("name": "Rifle", "kind": "rifle", "damage": 35, "fire_rate": 0.1)",
                              R"("name": "Carbine", "kind": "rifle", "damage": 35, "fire_rate": 0.3)"}});
  // Both files must be in place before the templates are registered and spawned, since the values
  // checked below come from them.
  std::vector<const Template*> templates = RegisterPlayerPlaceholders();
  ASSERT_EQ(templates.size(), 2u);
  Scene scene;
  GameObject& player = scene.Spawn(*templates[0], {});
  EXPECT_FLOAT_EQ(player.GetComponent<CapsuleCollider>()->height(), 2.1f);
  EXPECT_FLOAT_EQ(player.GetComponent<Rigidbody>()->mass(), 90.0f);
  auto* control = player.GetComponent<game::ThirdPersonUserControl>();
  ASSERT_NE(control, nullptr);
  EXPECT_FLOAT_EQ(control->normalSpeed, 1.4f);
  ASSERT_EQ(control->GunsObjects.size(), 4u);
  EXPECT_EQ(control->GunsObjects[1]->name(), "Carbine");
  // firMuzzules runs parallel to GunsObjects: index 1 is the renamed rifle in both, here with its
  // rate raised from 0.1 to 0.3.
  EXPECT_FLOAT_EQ(control->firMuzzules[1].fireRate, 0.3f);
  // The second character is untouched.
  GameObject& other = scene.Spawn(*templates[1], {5, 0, 0});
  EXPECT_FLOAT_EQ(other.GetComponent<CapsuleCollider>()->height(), 1.9f);
}

}  // namespace
}  // namespace sky::content

namespace sky::content {
namespace {

// The flying tuning: the built-in copy is what the game flies on, and values a step would
// divide by or scale with zero are refused naming the path.
TEST(AirTable, TheBuiltInCopyReadsAndZeroLiftOrTurnRatesAreRefused) {
  std::string error;
  const std::string text(BuiltInDataText("helicopter.json"));
  auto air = data::ReadTable<game::AirTable>(data::Document::Parse(text, "helicopter.json"), game::ReadAirTable, error);
  ASSERT_TRUE(air) << error;
  EXPECT_EQ(air->helicopter.effectiveHeight, 100.0f);
  EXPECT_EQ(air->flyingCar.flyingMass, 1000.0f);
  EXPECT_LT(air->sliderMin, 18.6f) << "the slider's bottom lies below the streets, so a flyer lands";
  // Each case makes one edit to the valid text. A max_height of 10 is refused for not lying above
  // min_height, whereas the two zeros fall outside their own ranges.
  const struct {
    std::string from, to, error;
  } cases[] = {
      {R"("effective_height": 100)", R"("effective_height": 0)",
       "t.json: helicopter.effective_height: expected a number from 1 to 10000, got 0"},
      {R"("turn_force": 3)", R"("turn_force": 0)", "t.json: helicopter.turn_force: expected a number from 0.01"},
      {R"("max_height": 110)", R"("max_height": 10)", "t.json: fly_slider.max_height: must lie above min_height"},
  };
  for (const auto& c : cases) {
    // A fresh copy for every case, so faults do not pile up from one to the next.
    std::string broken = text;
    ASSERT_NE(broken.find(c.from), std::string::npos) << c.from;
    broken.replace(broken.find(c.from), c.from.size(), c.to);
    // Without this, a message left by the previous case could stand in for a missing one.
    error.clear();
    EXPECT_FALSE(data::ReadTable<game::AirTable>(data::Document::Parse(broken, "t.json"), game::ReadAirTable, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sky::content
