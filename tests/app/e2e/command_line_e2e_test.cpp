// The command line: help, version, and clear refusals of bad options and input scripts.
#include <gtest/gtest.h>

#include "run_binary.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

TEST(CommandLine, HelpAndVersion) {
  RunResult help = RunSkyline({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  RunResult version = RunSkyline({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("skyline ", 0), 0u) << version.out;
}

TEST(CommandLine, BadOptionsAreRefusedWithExitCodeTwo) {
  ExpectLog(LogLevel::Error, "no scene named \"Nowhere\" is registered");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--frames", "ten"}, "--frames needs a whole number"},
      {{"--frames", "10", "--seconds", "1"}, "can't be used together"},
      {{"--controls", "joystick"}, "keyboard or touch"},
      {{"--size", "big"}, "WIDTHxHEIGHT"},
      {{"--quality", "3"}, "0, 1 or 2"},
      {{"--scene"}, "needs a value"},
      {{"--headless", "--frames", "1", "--scene", "Nowhere"}, "no scene named \"Nowhere\""},
  };
  for (const Case& c : cases) {
    RunResult r = RunSkyline(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(CommandLine, ABadInputScriptNamesItsLine) {
  TempDir dir;
  WriteFile(dir.File("bad.txt"), "# walk\n0.5 key down W\n1.0 key down Hyperdrive\n");
  RunResult r = RunSkyline({"--headless", "--frames", "5", "--data-dir", dir.path(), "--input", dir.File("bad.txt")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Hyperdrive"), std::string::npos) << r.err;

  RunResult missing = RunSkyline({"--headless", "--frames", "5", "--data-dir", dir.path(), "--input", dir.File("none.txt")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot read input script"), std::string::npos) << missing.err;
}

TEST(CommandLine, ClickingAMissingWidgetIsLoggedNotFatal) {
  ExpectLog(LogLevel::Error, "no screen widget named \"btnNowhere\" to click");
  TempDir dir;
  WriteFile(dir.File("click.txt"), "0.1 click btnNowhere\n");
  RunResult r = RunSkyline({"--headless", "--frames", "20", "--data-dir", dir.path(), "--input", dir.File("click.txt")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("line 1: no screen widget named \"btnNowhere\""), std::string::npos) << r.err;
}

TEST(CommandLine, StatsArePrintedAndReported) {
  TempDir dir;
  RunResult r = RunSkyline({"--headless", "--frames", "30", "--stats", "--data-dir", dir.path(), "--state", dir.File("s.json")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("update"), std::string::npos);
  EXPECT_NE(r.out.find("physics"), std::string::npos);
  EXPECT_NE(r.out.find("render"), std::string::npos);
  EXPECT_NE(r.out.find("draw calls"), std::string::npos);
  nlohmann::json s = ReadJson(dir.File("s.json"));
  EXPECT_EQ(s["stats"]["frames"], 30);
}

}  // namespace
}  // namespace sky::test
