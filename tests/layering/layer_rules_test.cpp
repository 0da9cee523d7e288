// The layering rule: the tree obeys docs/layers.txt, the same table refuses includes
// planted against it (each reported with file and line), and a broken table is refused.
#include "tests/layering/layer_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sky::layering {
namespace {

// Shared by the check of the real tree and the large planted one; CheckTree passes over the names
// a planted tree lacks.
const std::vector<std::string> kSourceFolders = {"engine", "game", "content", "app", "tests", "bench"};

std::filesystem::path SourceRoot() { return SKYLINE_SOURCE_ROOT; }

// A file that cannot be opened yields an empty string and no failure, which is why ProjectTable
// checks for existence itself.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

LayerTable ProjectTable() {
  const std::filesystem::path file = SourceRoot() / "docs/layers.txt";
  // EXPECT rather than ASSERT, since the fatal form returns without a value and cannot be used in
  // a function that returns a table.
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  std::vector<std::string> errors;
  LayerTable table = LayerTable::Parse(ReadFile(file), errors);
  // Each parse error becomes its own failure in the calling test, which still gets the table and
  // carries on.
  for (const std::string& e : errors) ADD_FAILURE() << "docs/layers.txt " << e;
  return table;
}

std::vector<std::string> Described(const std::vector<Violation>& violations) {
  std::vector<std::string> out;
  for (const Violation& v : violations) out.push_back(Describe(v));
  return out;
}

TEST(LayerRule, TheTreeObeysTheTable) {
  const LayerTable table = ProjectTable();
  // Stops early if the table came out empty or lost this folder; otherwise the loop below would
  // bury the cause under a failure for each uncovered file.
  ASSERT_EQ(table.OwnerOf("engine/scene/scene.h"), "engine/scene") << "the table was read";
  for (const std::string& v : Described(CheckTree(SourceRoot(), kSourceFolders, table))) ADD_FAILURE() << v;
}

// A small tree planted with includes that point the wrong way, beside allowed ones.
class PlantedTree : public ::testing::Test {
 protected:
  // The directory carries the test's name, so the fixture's tests do not share files, and clearing
  // it first removes what an interrupted run left behind.
  void SetUp() override {
    root_ = std::filesystem::path(::testing::TempDir()) /
            ("layers_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The parent folders must exist before the stream opens, as ofstream does not create them. The
  // temporary stream closes at the end of its statement, so the text is on disk before CheckTree
  // reads it.
  void Plant(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }

  std::filesystem::path root_;
};

TEST_F(PlantedTree, IncludesAgainstTheLayersAreReportedWithFileAndLine) {
  // Pointing up or sideways against the table.
  Plant("engine/core/log.h", "#pragma once\n\n#include \"game/base/data.h\"\n");
  Plant("engine/input/input.cpp", "#include \"engine/input/input.h\"\n#include \"engine/ui/button.h\"\n");
  Plant("game/base/data.cpp", "#include \"game/base/data.h\"\n#include <map>\n#include \"game/vehicles/car.h\"\n");
  Plant("game/world/node.cpp", "#include \"content/city/city_info.h\"\n");
  // From engine/render, "../../app/options.h" normalises to app/options.h. That file must be
  // planted too, or Resolve would fall back to the spelling with "..", which belongs to no table
  // folder.
  Plant("engine/render/mesh.cpp", "// through the parent folder\n  #  include \"../../app/options.h\"\n");
  Plant("content/models/models.cpp", "#include \"content/scenes/scenes.h\"\n");
  // Has no includes at all, so its report can come only from its folder having no owner in the
  // table.
  Plant("engine/gadget/gadget.h", "#pragma once\n");
  // Allowed: the hub reaches vehicles, ui reaches input, tests reach the app, and neither
  // a commented-out include nor a library header counts.
  Plant("game/core/hub.cpp", "#include \"game/vehicles/car.h\"\n#include \"game/base/data.h\"\n#include \"engine/ui/button.h\"\n");
  Plant("engine/ui/button.h", "#include \"engine/input/input.h\"\n// #include \"game/core/hub.h\"\n");
  Plant("engine/motor/motor.cpp", "#include \"engine/core/log.h\"\n");
  // "fixture.h" is neither planted beside this file nor under a table folder, so it has no owner
  // and is passed over.
  Plant("tests/app/options_test.cpp", "#include \"app/options.h\"\n#include \"fixture.h\"\n");
  Plant("app/options.h", "#include \"content/scenes/scenes.h\"\n");

  // Listed in sorted path order, as the whole vector is compared. The name in brackets is the
  // owning table folder, not the include's directory: game/vehicles/car.h shows "game". A new line
  // in docs/layers.txt for such a subfolder would therefore change these texts.
  const std::vector<std::string> expected = {
      "content/models/models.cpp:1: includes \"content/scenes/scenes.h\" (content/scenes), which content/models may "
      "not include",
      "engine/core/log.h:3: includes \"game/base/data.h\" (game/base), which engine/core may not include",
      "engine/gadget/gadget.h: no line of the layer table covers its folder",
      "engine/input/input.cpp:2: includes \"engine/ui/button.h\" (engine/ui), which engine/input may not include",
      "engine/render/mesh.cpp:2: includes \"../../app/options.h\" (app), which engine/render may not include",
      "game/base/data.cpp:3: includes \"game/vehicles/car.h\" (game), which game/base may not include",
      "game/world/node.cpp:1: includes \"content/city/city_info.h\" (content/city), which game may not include",
  };
  EXPECT_EQ(Described(CheckTree(root_, kSourceFolders, ProjectTable())), expected);
}

TEST_F(PlantedTree, OnlyTheNamedFoldersAreRead) {
  Plant("engine/core/log.h", "#include \"game/base/data.h\"\n");
  Plant("scripts/tool.cpp", "#include \"game/base/data.h\"\n");
  std::vector<std::string> errors;
  // In this table "engine" stands for engine/core alone, and engine/core may include nothing
  // outside itself.
  const LayerTable table = LayerTable::Parse("engine/core:\ngame/base: engine\n", errors);
  ASSERT_TRUE(errors.empty());
  // Nothing is planted under game, so the count is zero although both planted files would be
  // reported if read.
  EXPECT_EQ(CheckTree(root_, {"game"}, table).size(), 0u);
  // One entry is the include in engine/core/log.h, the other is scripts/tool.cpp as a whole.
  EXPECT_EQ(CheckTree(root_, {"engine", "scripts"}, table).size(), 2u) << "scripts/ has no line: reported too";
}

TEST(LayerTable, FolderListsReachOnwardAndTheLongestFolderOwnsAFile) {
  std::vector<std::string> errors;
  const LayerTable t = LayerTable::Parse(
      "# comment\nengine/core:\nengine/scene: engine/core   # trailing comment\n"
      "engine/anim: engine/scene\ngame/base: engine\ngame: game/base\n",
      errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(t.Allows("engine/anim", "engine/core")) << "through engine/scene";
  EXPECT_FALSE(t.Allows("engine/core", "engine/anim"));
  EXPECT_TRUE(t.Allows("game", "engine/anim")) << "through game/base, which lists every engine module";
  EXPECT_FALSE(t.Allows("game/base", "game"));
  EXPECT_EQ(t.OwnerOf("game/base/data.h"), "game/base");
  // game/core has no line of its own, so the shorter "game" owns the file.
  EXPECT_EQ(t.OwnerOf("game/core/hub.h"), "game");
  EXPECT_EQ(t.OwnerOf("game_notes.h"), "");
  EXPECT_EQ(t.OwnerOf("engine/scenery/x.h"), "") << "a folder is matched whole, not by its first letters";
}

TEST(LayerTable, ABrokenTableIsRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Every text must give exactly one error. In the second, "game" covers both folders, but
  // game/base skips itself, leaving a single cycle; it is told from "game" because the walk
  // follows sorted order. In the last, the repeated line is dropped before its target is read.
  const Case cases[] = {
      {"engine/a: engine/b\nengine/b: engine/c\nengine/c: engine/a\n",
       "cycle: engine/a -> engine/b -> engine/c -> engine/a"},
      {"game/base: game\ngame: game/base\n", "cycle: game -> game/base -> game"},
      {"engine/a:\nengine/a has no colon\n", "line 2: expected \"FOLDER: FOLDERS IT MAY INCLUDE\""},
      {"engine/a: engine/zz\n", "line 1: engine/a lists engine/zz, which is no folder of the table"},
      {"engine/a:\n\nengine/a: engine/a\n", "line 3: engine/a has a line already (line 1)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    LayerTable::Parse(c.text, errors);
    // Fatal, because front() on an empty list below would be undefined.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    // A substring match, so the third case can leave out the quoted line that ends the message.
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
  }
}

}  // namespace
}  // namespace sky::layering
