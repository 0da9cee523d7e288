// The loader: a clean file in the content folder is used; a missing or broken one gives
// one warning line (file, path, reason) and the built-in copy; a broken built-in copy
// gives an error line and the minimal table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/data_table.h"
#include "tests/support/log_guard.h"

namespace sky::data {
namespace {

struct Speeds {
  float walk = 0;
};
// The range 0 to 10 is what the broken inputs below violate, and it is spelled out in the expected
// messages.
Speeds ReadSpeeds(const Value& root) { return {root["walk"].Number(0, 10)}; }
// The value lies outside the range ReadSpeeds accepts, so a result of -1 can only have come from
// here.
Speeds Minimal() { return {-1}; }

// Gives each test its own content folder and catches log lines in lines_. Write fills the folder,
// Load runs the loader on it, and the value that comes back tells which source was used.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir_ = std::filesystem::path(::testing::TempDir()) / ("data_loader_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    setenv("SKYLINE_CONTENT_DIR", dir_.c_str(), 1);
    // The sink captures this, so it must be taken out before the fixture is destroyed. Lines below
    // warning level are left out and do not upset the counts.
    old_ = log::SetSink([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Warning) lines_.push_back(std::string(log::LevelName(level)) + " " + std::string(text));
    });
  }
  void TearDown() override {
    log::SetSink(old_);
    unsetenv("SKYLINE_CONTENT_DIR");
    std::filesystem::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it.
  void Write(const std::string& text) { std::ofstream(dir_ / "speeds.json") << text; }
  // The default 1.5 differs from both the file's 4 and the minimal -1.
  Speeds Load(std::string_view builtIn = R"({"walk": 1.5})") {
    return LoadTable<Speeds>("speeds.json", builtIn, ReadSpeeds, Minimal);
  }

  std::filesystem::path dir_;
  std::vector<std::string> lines_;
  // The sink that was in place before the test, put back in TearDown.
  log::Sink old_;
};

TEST_F(LoaderTest, ACleanFileInTheContentFolderIsUsedWithoutALogLine) {
  Write(R"({"walk": 4})");
  EXPECT_FLOAT_EQ(Load().walk, 4);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(LoaderTest, AMissingOrBrokenFileIsOneWarningAndTheBuiltInCopy) {
  // These texts are pieces of the full lines in cases below, so a change of wording has to be made
  // in both places.
  sky::test::ExpectLog(LogLevel::Warning, "speeds.json: cannot read the file; using the built-in speeds.json");
  sky::test::ExpectLog(LogLevel::Warning, "not valid JSON (number overflow parsing '1e400'); using the built-in speeds.json");
  sky::test::ExpectLog(LogLevel::Warning, "walk: expected a number from 0 to 10, got 40; using the built-in speeds.json");
  const std::string file = (dir_ / "speeds.json").string();
  struct Case {
    const char* text;  // null: no file
    std::string line;
  };
  // The column counts from 1 and points at the start of the bad number: in {"walk": 1e400} the
  // digit 1 is the tenth character.
  const std::vector<Case> cases = {
      {nullptr, "warning " + file + ": cannot read the file; using the built-in speeds.json"},
      {R"({"walk": 1e400})",
       "warning " + file + ": line 1, column 10: not valid JSON (number overflow parsing '1e400'); using the built-in speeds.json"},
      {R"({"walk": 40})", "warning " + file + ": walk: expected a number from 0 to 10, got 40; using the built-in speeds.json"},
  };
  for (const Case& c : cases) {
    // Removing the file on each turn makes the null case independent of its place in the table.
    std::filesystem::remove(dir_ / "speeds.json");
    if (c.text) Write(c.text);
    // Only the lines of this turn's load may count towards the single warning.
    lines_.clear();
    EXPECT_FLOAT_EQ(Load().walk, 1.5f);
    // This has to stop the test on failure, because the next line indexes lines_.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], c.line);
  }
}

TEST_F(LoaderTest, NoContentFolderMeansTheBuiltInCopySilently) {
  // Replaces the folder set in SetUp. The case differs from a missing file in an existing folder,
  // which does give a warning.
  setenv("SKYLINE_CONTENT_DIR", "", 1);
  EXPECT_FLOAT_EQ(Load().walk, 1.5f);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(LoaderTest, ABrokenBuiltInCopyIsAnErrorAndTheMinimalTable) {
  sky::test::ExpectLog(LogLevel::Warning, "not valid JSON (syntax error");
  sky::test::ExpectLog(LogLevel::Error, "built-in speeds.json: walk: expected a number from 0 to 10, got \"slow\"; using the game's minimal table");
  // Both fallbacks are used up in turn: the file fails to parse, then the built-in copy has a
  // string where a number belongs, which leaves Minimal.
  Write("{");
  EXPECT_FLOAT_EQ(Load(R"({"walk": "slow"})").walk, -1);
  ASSERT_EQ(lines_.size(), 2u);
  // Only the second line is compared in full; the first carries the JSON parser's own wording
  // after "syntax error".
  EXPECT_EQ(lines_[1], "error built-in speeds.json: walk: expected a number from 0 to 10, got \"slow\"; using the game's minimal table");
}

}  // namespace
}  // namespace sky::data
