// Input scripts: every event kind, the time order, and errors that name their line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/input/input_script.h"

namespace sky {
namespace {

TEST(InputScriptTest, ParsesEveryEventInTimeOrder) {
  std::string error;
  // The lines are out of order on purpose. Key names may contain spaces, as in Left Shift, and the
  // last line ends in a carriage return that must not become part of the button name.
  auto s = InputScript::Parse(
      "# a comment, then a blank line\n"
      "\n"
      "2.5 key up W\n"
      "0.5 key down Left Shift\n"
      "1.0 button down Jump\n"
      "3.0 axis Horizontal 0.5\n"
      "4.0 mouse 10 -5\n"
      "5.0 click btnPlay\n"
      "1.0 button up Jump\r\n",
      error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->events.size(), 7u);
  using K = InputEvent::Kind;
  // The order after sorting by time. The two events at 1.0 are a press and a release, so swapping
  // them would leave the button held.
  const K kinds[] = {K::KeyDown, K::ButtonDown, K::ButtonUp, K::KeyUp, K::Axis, K::Mouse, K::Click};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(s->events[i].kind, kinds[i]) << i;
  EXPECT_EQ(s->events[0].key, KeyCode::LeftShift);
  EXPECT_EQ(s->events[0].line, 4);
  EXPECT_EQ(s->events[2].line, 9);  // equal times keep the file's order
  EXPECT_FLOAT_EQ(s->events[4].x, 0.5f);
  EXPECT_FLOAT_EQ(s->events[5].y, -5);
  EXPECT_EQ(s->events[6].name, "btnPlay");
}

TEST(InputScriptTest, ErrorsNameTheLine) {
  // Each script has one bad line, and want is how the error must begin.
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"0.5 key down W\nsoon key down W\n", "line 2"},
      {"1 key sideways W\n", "line 1"},
      {"\n\n1 key down NoSuchKey\n", "line 3"},
      {"1 button down\n", "line 1"},
      {"1 axis Horizontal\n", "line 1"},
      {"1 axis Horizontal 0.5 extra\n", "line 1"},
      {"1 mouse 10\n", "line 1"},
      {"1 click\n", "line 1"},
      {"# fine\n1 jump\n", "line 2"},
      {"-1 key down W\n", "line 1"},
      // Past the float range the game would read infinity.
      {"0.5 mouse 1 0\n0.5 mouse 1e39 0\n", "line 2"},
      {"0.5 mouse 0 -4e38\n", "line 1"},
      {"0.5 axis Horizontal 1e40\n", "line 1"},
      {"0.5 mouse nan 0\n", "line 1"},
      {"0.5 mouse inf 0\n", "line 1"},
      {"inf key down W\n", "line 1"},
      // A byte-order mark counts only at the very start.
      {"0.5 key down W\n\xEF\xBB\xBF" "1 key up W\n", "line 2"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    // Searching backwards from position 0 can only match at the start, so this is a starts-with
    // test.
    EXPECT_EQ(error.rfind(c.want, 0), 0u) << c.text << " gave: " << error;
  }
}

TEST(InputScriptTest, ALeadingByteOrderMarkIsSkippedAndLargeFloatsStillFit) {
  std::string error;
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows, and the 0 of 0.5 would become part of \xBF. The value 3e38 is just under the float
  // limit of about 3.4e38.
  auto s = InputScript::Parse("\xEF\xBB\xBF" "0.5 key down W\n1 mouse 3e38 -3e38\n", error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->events.size(), 2u);
  EXPECT_EQ(s->events[0].key, KeyCode::W);
  EXPECT_FLOAT_EQ(s->events[1].x, 3e38f);
  EXPECT_FLOAT_EQ(s->events[1].y, -3e38f);
}

TEST(InputScriptTest, ButtonNamesAreCheckedAgainstTheKnownOnes) {
  std::string error;
  // Parsing accepts any button name, so the misspelt Jmup gets through here. The names are checked
  // in a separate step against a list the caller supplies.
  auto s = InputScript::Parse("0.5 button down Jump\n0.6 button up Jump\n0.7 button down Jmup\n", error);
  ASSERT_TRUE(s) << error;
  EXPECT_TRUE(s->CheckButtonNames({"Jump", "Fire1", "Jmup"}, error)) << error;
  EXPECT_FALSE(s->CheckButtonNames({"Jump", "Fire1"}, error));
  // The line comes from the event itself, which keeps its place in the file after parsing.
  EXPECT_EQ(error.rfind("line 3: unknown button \"Jmup\"", 0), 0u) << error;
  EXPECT_NE(error.find("Fire1"), std::string::npos) << "the message lists the names: " << error;
}

TEST(InputScriptTest, FilesThatAreNotScriptsAreRefusedNamingThePath) {
  const std::string dir = std::filesystem::temp_directory_path() / ("input-script-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string big = dir + "/big.txt";
  {
    // The stream lives in its own block so that it is flushed and closed before the file is
    // loaded.
    std::ofstream out(big);
    const std::string line = "0.5 key down W\n";
    // The <= writes one line more than fits: with 15 bytes a line and a cap of 1048576, that is
    // 69906 lines or 1048590 bytes, just 14 over.
    for (size_t n = 0; n <= InputScript::kMaxBytes / line.size(); ++n) out << line;
  }
  const std::string unreadable = dir + "/locked.txt";
  std::ofstream(unreadable) << "0.5 key down W\n";
  // The permissions go only after the content is written, since the file could not be opened for
  // writing afterwards.
  std::filesystem::permissions(unreadable, std::filesystem::perms::none);
  // Root can open the file whatever its permissions, so this is tried out first and the case is
  // skipped if the open succeeds.
  const bool rootReadsAnyway = static_cast<bool>(std::ifstream(unreadable));

  struct Case {
    std::string path;
    const char* want;
  } cases[] = {
      {"/nonexistent/script.txt", "cannot read"},
      {dir, "is a directory"},
      {big, "larger than 1 MiB"},
      {"/dev/zero", "larger than 1 MiB"},  // endless: must stop at the cap
      {unreadable, "cannot read"},
  };
  for (const Case& c : cases) {
    if (c.path == unreadable && rootReadsAnyway) continue;
    std::string error;
    EXPECT_FALSE(InputScript::Load(c.path, error)) << c.path;
    // The message must name the path as well as the reason, whichever way the load fails.
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.want), std::string::npos) << c.path << " gave: " << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sky
