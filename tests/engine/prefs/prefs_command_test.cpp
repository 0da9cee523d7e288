/*
 * Runs the preference command in-process with an argument list, a data folder and two string
 * streams, then compares exit code and output. Three tests are tables of steps run in order
 * against one folder, so a step also checks what earlier ones left on disk; the other two call the
 * command directly. Across them, 0 means done, 1 a missing key or a store that could not be
 * written, and 2 refused arguments.
 */
#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/prefs/prefs_test_support.h"
#include "tests/support/log_guard.h"

using sky::LogLevel;
using sky::test::ExpectLog;

namespace {

using sky::test::ScratchDir;

struct Step {
  std::vector<std::string> args;
  int code;
  std::string out;       // exact standard output
  std::string errHas;    // text the error output must contain ("" = must be empty)
  // Finding an empty string succeeds at position 0, so a part left empty checks nothing. errHas is
  // the exception: when it is empty, the error output must be empty too.
  std::string errHas2 = {};
  std::string errHas3 = {};
};

// One session of commands against one data folder, in order: later steps see what earlier
// ones stored (or, for refused values, did not store).
TEST(PrefsCommandTest, SessionOfCommands) {
  ScratchDir dir;
  const std::string dataDir = dir.File("data");
  // The refused numbers include ones just outside the limits: 2147483648 is one above the int32
  // maximum, -2147483649 one below the minimum, and 1e39 exceeds the float maximum of about
  // 3.4e38. The two gets after them show that mission is still 2 and speed was never created. In
  // the listing, keys follow byte order, so K and U precede a; the key with spaces is quoted, and
  // the tab that get prints raw appears escaped.
  const Step steps[] = {
      {{"list"}, 0, "", ""},
      {{"get", "mission"}, 1, "", "no such key: mission"},
      {{"set", "mission", "int", "2"}, 0, "", ""},
      {{"get", "mission"}, 0, "2\n", ""},
      // Malformed values: refused with key, type and value named; nothing stored.
      {{"set", "mission", "int", "two"}, 2, "", "\"mission\"", "\"int\"", "\"two\""},
      {{"set", "mission", "int", "2.5"}, 2, "", "\"mission\"", "\"int\"", "\"2.5\""},
      {{"set", "mission", "int", "2147483648"}, 2, "", "\"2147483648\""},
      {{"set", "mission", "int", "-2147483649"}, 2, "", "\"-2147483649\""},
      {{"set", "mission", "int", ""}, 2, "", "\"mission\""},
      {{"set", "mission", "int", " 3"}, 2, "", "\" 3\""},
      {{"set", "speed", "float", "abc"}, 2, "", "\"speed\"", "\"float\"", "\"abc\""},
      {{"set", "speed", "float", "1e39"}, 2, "", "\"1e39\""},
      {{"set", "speed", "float", "nan"}, 2, "", "\"nan\""},
      {{"set", "speed", "float", "0.5x"}, 2, "", "\"0.5x\""},
      {{"set", "mission", "integer", "3"}, 2, "", "\"mission\"", "\"integer\"", "unknown type"},
      {{"get", "mission"}, 0, "2\n", ""},
      {{"get", "speed"}, 1, "", "no such key: speed"},
      // Good values of every type, at the edges of their range.
      {{"set", "speed", "float", "0.25"}, 0, "", ""},
      {{"set", "coins", "int", "-2147483648"}, 0, "", ""},
      {{"set", "healthpack", "int", "+7"}, 0, "", ""},
      {{"set", "UserName", "string", "Ann \"Ace\"\tLee"}, 0, "", ""},
      {{"set", "Kill 10 enemies", "float", "-1.5e3"}, 0, "", ""},
      {{"set", "a", "string", ""}, 0, "", ""},
      {{"list"},
       0,
       "\"Kill 10 enemies\" float -1500\n"
       "UserName string \"Ann \\\"Ace\\\"\\tLee\"\n"
       "a string \"\"\n"
       "coins int -2147483648\n"
       "healthpack int 7\n"
       "mission int 2\n"
       "speed float 0.25\n",
       ""},
      {{"get", "UserName"}, 0, "Ann \"Ace\"\tLee\n", ""},
      {{"get", "speed"}, 0, "0.25\n", ""},
      {{"set", "mission", "string", "two"}, 0, "", ""},  // a set may change the type
      {{"get", "mission"}, 0, "two\n", ""},
      {{"delete", "mission"}, 0, "", ""},
      {{"delete", "mission"}, 0, "", ""},
      {{"get", "mission"}, 1, "", "no such key: mission"},
      // Unknown or missing verbs and arguments.
      {{}, 2, "", "usage:"},
      {{"frobnicate"}, 2, "", "usage:"},
      {{"list", "extra"}, 2, "", "usage:"},
      {{"get"}, 2, "", "usage:"},
      {{"get", "a", "b"}, 2, "", "usage:"},
      {{"set", "mission"}, 2, "", "usage:"},
      {{"set", "mission", "int", "1", "2"}, 2, "", "usage:"},
      {{"delete"}, 2, "", "usage:"},
  };
  for (const Step& step : steps) {
    std::string line;
    // The brackets keep empty arguments and leading spaces visible in a failure message, as in
    // [set] [mission] [int] [ 3].
    for (const auto& arg : step.args) line += "[" + arg + "] ";
    SCOPED_TRACE(line);
    std::ostringstream out, err;
    EXPECT_EQ(RunPrefsCommand(step.args, dataDir, out, err), step.code);
    EXPECT_EQ(out.str(), step.out);
    if (step.errHas.empty()) {
      EXPECT_EQ(err.str(), "");
    } else {
      for (const std::string* part : {&step.errHas, &step.errHas2, &step.errHas3}) {
        EXPECT_NE(err.str().find(*part), std::string::npos) << err.str();
      }
    }
  }
}

// Runs each step against `dataDir` and checks its exit code, output and error text.
void RunSteps(const std::string& dataDir, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    std::string line;
    for (const auto& arg : step.args) line += "[" + arg + "] ";
    SCOPED_TRACE(line);
    std::ostringstream out, err;
    EXPECT_EQ(RunPrefsCommand(step.args, dataDir, out, err), step.code);
    EXPECT_EQ(out.str(), step.out);
    for (const std::string* part : {&step.errHas, &step.errHas2, &step.errHas3}) {
      EXPECT_NE(err.str().find(*part), std::string::npos) << err.str();
    }
    if (step.errHas.empty()) {
      EXPECT_EQ(err.str(), "");
    }
  }
}

TEST(PrefsCommandTest, SetWithoutATypeTakesTheStoredKeysTypeElseInfersOne) {
  ScratchDir dir;
  // coins was stored as a string, so 7 stays text and is listed in quotes; mission was stored as
  // an int, so 2.5 is refused. A new key becomes an int if the text fits one, as -12 does, and a
  // float for other numbers such as 0.25 or 2147483648, which is one too large for an int. The
  // rest, nan included, are kept as strings.
  RunSteps(dir.File("data"), {
      {{"set", "coins", "string", "5"}, 0, "", ""},
      {{"set", "coins", "7"}, 0, "", ""},  // stays a string
      {{"set", "mission", "int", "1"}, 0, "", ""},
      {{"set", "mission", "2"}, 0, "", ""},
      {{"set", "mission", "2.5"}, 2, "", "\"mission\"", "\"int\"", "\"2.5\""},  // refused, not retyped
      {{"set", "level", "-12"}, 0, "", ""},
      {{"set", "speed", "0.25"}, 0, "", ""},
      {{"set", "big", "2147483648"}, 0, "", ""},  // too big for an int: a float
      {{"set", "name", "Ann Lee"}, 0, "", ""},
      {{"set", "notnumber", "nan"}, 0, "", ""},
      {{"set", "empty", ""}, 0, "", ""},
      {{"list"},
       0,
       "big float 2147483648\n"
       "coins string \"7\"\n"
       "empty string \"\"\n"
       "level int -12\n"
       "mission int 2\n"
       "name string \"Ann Lee\"\n"
       "notnumber string \"nan\"\n"
       "speed float 0.25\n",
       ""},
  });
}

// A store that can be read but not written: reads work, and every change exits 1 naming
// why, with nothing stored.
TEST(PrefsCommandTest, ChangesThatAreNotKeptExitOne) {
  ScratchDir dir;
  const std::string dataDir = dir.File("data");
  RunSteps(dataDir, {{{"set", "mission", "int", "3"}, 0, "", ""}});
  {
    // Opening for both reading and writing keeps the contents; binary output alone would truncate
    // the file. The enclosing block closes it, which flushes the changed byte before the next
    // command runs.
    std::fstream file(dataDir + "/prefs.sqlite", std::ios::binary | std::ios::in | std::ios::out);
    // Offset 18 in the SQLite header is the write version. The read version at offset 19 is left
    // alone, which is why get and list still work.
    file.seekp(18);
    file.put('\x03');  // a write version this SQLite does not know: it will only read
  }
  sky::test::LogCapture log;
  // The get and list at the end confirm the refusals: mission is still 3 despite the set and the
  // delete, and coins is not listed.
  RunSteps(dataDir, {
      {{"set", "mission", "int", "4"}, 1, "", "cannot write", "readonly"},
      {{"set", "coins", "5"}, 1, "", "cannot write"},
      {{"delete", "mission"}, 1, "", "cannot write"},
      {{"get", "mission"}, 0, "3\n", ""},
      {{"list"}, 0, "mission int 3\n", ""},
  });
}

TEST(PrefsCommandTest, ReadingNeverCreatesTheStore) {
  ScratchDir dir;
  const std::string dataDir = dir.File("data");
  std::ostringstream out, err;
  // The order matters: the list, the get and the refused set run while the folder does not exist,
  // and the valid set, which creates it, comes last.
  EXPECT_EQ(RunPrefsCommand({"list"}, dataDir, out, err), 0);
  EXPECT_EQ(RunPrefsCommand({"get", "coins"}, dataDir, out, err), 1);
  EXPECT_FALSE(std::filesystem::exists(dataDir));
  EXPECT_EQ(RunPrefsCommand({"set", "coins", "int", "x"}, dataDir, out, err), 2);
  EXPECT_FALSE(std::filesystem::exists(dataDir));
  EXPECT_EQ(RunPrefsCommand({"set", "coins", "int", "1"}, dataDir, out, err), 0);
  EXPECT_TRUE(std::filesystem::exists(dataDir + "/prefs.sqlite"));
}

TEST(PrefsCommandTest, UnopenableStoreIsAnErrorNotASilentSuccess) {
  ScratchDir dir;
  // A regular file takes the place of the data folder, so no store file can be created beneath it.
  const std::string blocker = dir.File("file");
  { std::ofstream(blocker) << "x"; }
  sky::test::LogCapture log;
  std::ostringstream out, err;
  EXPECT_EQ(RunPrefsCommand({"set", "coins", "int", "1"}, blocker, out, err), 1);
  EXPECT_NE(err.str().find("cannot write the preference store"), std::string::npos) << err.str();
}

}  // namespace
