// The command line: help, version, and clear refusals of bad options and input scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "run_binary.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

TEST(CommandLine, HelpAndVersion) {
  RunResult help = RunSkyline({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  RunResult version = RunSkyline({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // With position 0, rfind can match only at the very start, so this is a prefix test: any text
  // printed before "skyline " fails it.
  EXPECT_EQ(version.out.rfind("skyline ", 0), 0u) << version.out;
}

TEST(CommandLine, BadOptionsAreRefusedWithExitCodeTwo) {
  // The unknown-scene case is the one announced here. RunSkyline passes "[error] " lines from the
  // child's stderr to the log guard, where this expectation is matched.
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
      {{"--size", "1280x0"}, "at least 64x64"},
      {{"--quality", "3"}, "0, 1 or 2"},
      {{"--scene"}, "needs a value"},
      {{"--headless", "--frames", "1", "--scene", "Nowhere"}, "no scene named \"Nowhere\""},
  };
  for (const Case& c : cases) {
    RunResult r = RunSkyline(c.args);
    // The first argument labels a failure, so a case must have at least one.
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(CommandLine, BadInputScriptsStopTheRunWithExitCodeTwoNamingTheFault) {
  TempDir dir;
  struct Case {
    std::string script;  // written to a file, unless `path` is given
    std::string path;
    std::vector<std::string> wants;
  } cases[] = {
      {"# walk\n0.5 key down W\n1.0 key down Hyperdrive\n", "", {"line 3", "Hyperdrive"}},
      {"0.5 button down Jump\n0.7 button down Jmup\n", "", {"line 2", "unknown button \"Jmup\""}},
      {"0.5 mouse 1e39 0\n", "", {"line 1", "finite"}},
      {"", dir.File("none.txt"), {"cannot read input script"}},
      {"", dir.path(), {"is a directory"}},
      {"", "/dev/zero", {"larger than 1 MiB"}},
  };
  // Goes up only for cases that write a script, which gives script0.txt to script2.txt.
  int n = 0;
  for (const Case& c : cases) {
    std::string path = c.path;
    if (path.empty()) {
      path = dir.File("script" + std::to_string(n++) + ".txt");
      WriteFile(path, c.script);
    }
    RunResult r = RunSkyline({"--headless", "--frames", "5", "--data-dir", dir.path(), "--input", path});
    EXPECT_EQ(r.exitCode, 2) << path << ": " << r.err;
    for (const std::string& want : c.wants) EXPECT_NE(r.err.find(want), std::string::npos) << want << " in: " << r.err;
  }
}

// Sixty frames are one second of game time, so without the error the run would carry on well past
// the click at 0.2 s and end normally.
TEST(CommandLine, ClickingAMissingWidgetStopsTheRunWhenItComesDue) {
  ExpectLog(LogLevel::Error, "no screen widget named \"btnNowhere\" to click");
  TempDir dir;
  WriteFile(dir.File("click.txt"), "\xEF\xBB\xBF# saved by an editor that marks UTF-8\n0.2 click btnNowhere\n");
  RunResult r = RunSkyline({"--headless", "--frames", "60", "--data-dir", dir.path(), "--input", dir.File("click.txt"),
                            "--state", dir.File("s.json")});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find("line 2: no screen widget named \"btnNowhere\""), std::string::npos) << r.err;
  // A stream tests false when its file couldn't be opened, so this passes when s.json doesn't
  // exist.
  EXPECT_FALSE(std::ifstream(dir.File("s.json"))) << "a failed run writes no state that could pass for a result";
}

TEST(CommandLine, AHugeMouseMotionLeavesTheCameraFinite) {
  TempDir dir;
  // Each fits a float; the two together overflow the frame's motion to infinity.
  WriteFile(dir.File("look.txt"), "0.5 mouse 3e38 0\n1.0 mouse 3e38 0\n1.0 mouse 3e38 0\n");
  // Two seconds run past the last motion at 1.0 s, so the state written at the end shows the
  // camera after the overflow.
  RunResult r = RunSkyline({"--headless", "--scene", "GamePlay", "--seconds", "2", "--data-dir", dir.path(), "--input",
                            dir.File("look.txt"), "--state", dir.File("s.json")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json camera = ReadJson(dir.File("s.json"))["camera"];
  // JSON has no infinity or NaN, and nlohmann writes them as null. Testing is_number first catches
  // that, and the && keeps get<double>() from throwing on it.
  for (const char* field : {"position", "forward"})
    for (const auto& v : camera[field]) EXPECT_TRUE(v.is_number() && std::isfinite(v.get<double>())) << camera.dump();
}

TEST(CommandLine, EscapePausesThePlayAndResumesIt) {
  TempDir dir;
  // Both runs use the same script and state files, so the state is read back before the next call
  // overwrites it.
  auto run = [&](const std::string& script) {
    WriteFile(dir.File("pause.txt"), script);
    RunResult r = RunSkyline({"--headless", "--scene", "GamePlay", "--seconds", "1.5", "--data-dir", dir.path(),
                              "--input", dir.File("pause.txt"), "--state", dir.File("s.json")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return ReadJson(dir.File("s.json"));
  };
  // The pause begins at 0.5 s of a 1.5 s run and lasts to the end; letting the key go at 0.6 must
  // not undo it.
  nlohmann::json paused = run("0.5 key down Escape\n0.6 key up Escape\n");
  EXPECT_EQ(paused["timeScale"], 0);
  EXPECT_EQ(paused["GlobalConstant"]["isPause"], true);
  EXPECT_LT(paused["time"].get<double>(), 0.6) << "game time stood still from the press";
  // The second press ends a pause of 0.3 s, so about 1.5 - 0.3 = 1.2 s of game time pass. Had the
  // pause held, it would be about 0.5.
  nlohmann::json resumed = run("0.5 key down Escape\n0.6 key up Escape\n0.8 key down Escape\n");
  EXPECT_EQ(resumed["timeScale"], 1);
  EXPECT_EQ(resumed["GlobalConstant"]["isPause"], false);
  EXPECT_GT(resumed["time"].get<double>(), 1.0);
}

// Too large a size is reduced and the run succeeds, while one too small, such as 1280x0, is
// refused with exit code 2.
TEST(CommandLine, AnOversizedWindowIsCappedWithAMessage) {
  ExpectLog(LogLevel::Warning, "--size 16384x16384 is larger than a display shows; using 7680x4320");
  TempDir dir;
  RunResult r = RunSkyline({"--headless", "--frames", "2", "--size", "16384x16384", "--data-dir", dir.path()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("--size 16384x16384 is larger than a display shows; using 7680x4320"), std::string::npos) << r.err;
}

// Runs in a window on a private Xvfb display of 1280x720 (skipped without Xvfb).
class WindowedCommandLine : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so its tests share one display.
  static void SetUpTestSuite() {
    display_ = new XvfbDisplay();
    // Mesa and D-Bus keep allocations until exit that a leak report cannot name.
    const char* old = std::getenv("ASAN_OPTIONS");
    // Keeps options that are already set: "abort_on_error=1" becomes
    // "abort_on_error=1:detect_leaks=0", while an unset or empty variable gives "detect_leaks=0"
    // alone. Coming last, it overrides an earlier detect_leaks.
    const std::string options = (old && *old ? std::string(old) + ":" : std::string()) + "detect_leaks=0";
    // The game inherits this through fork and execv, so it must be set before RunSkyline is
    // called. It stays set for later tests in this process.
    setenv("ASAN_OPTIONS", options.c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running, so no windowed run starts without a
    // display.
    if (!display_->available()) GTEST_SKIP() << display_->why();
  }
  // Static because the suite's set-up runs before any fixture object exists. The folder below is a
  // plain member, so each test gets a fresh one.
  static XvfbDisplay* display_;
  TempDir dir_;
};

XvfbDisplay* WindowedCommandLine::display_ = nullptr;

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::string& path) {
  const std::string bytes = ReadFile(path);
  // The height ends at byte 24: 8 of signature, 4 of chunk length, 4 of chunk type, 4 of width and
  // 4 of height. A shorter or absent file gives 0x0, which fails the size comparison.
  if (bytes.size() < 24) return {0, 0};
  auto be32 = [&](size_t at) {
    // The casts stop sign extension where char is signed. A height of 720 is stored as 00 00 02
    // D0, and D0 taken as a negative char would fill the upper bits with ones.
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return {be32(16), be32(20)};
}

// The size is cut twice, first to the fixed limit and then to the display, and each cut logs its
// own warning.
TEST_F(WindowedCommandLine, AWindowLargerThanTheDisplayIsShrunkToItAndSoIsTheScreenshot) {
  ExpectLog(LogLevel::Warning, "--size 16384x16384 is larger than a display shows");
  ExpectLog(LogLevel::Warning, "is larger than the display (1280x720); using 1280x720");
  RunResult r = RunSkyline({"--frames", "2", "--size", "16384x16384", "--screenshot", dir_.File("shot.png"),
                            "--data-dir", dir_.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("larger than the display (1280x720); using 1280x720"), std::string::npos) << r.err;
  EXPECT_EQ(PngSize(dir_.File("shot.png")), (std::pair<int, int>{1280, 720}));
}

// /dev/full can be opened but fails writes, so the error shows up only once data goes out. The
// exit code is 1, for a run that failed, not the 2 given for bad options and scripts.
TEST_F(WindowedCommandLine, AScreenshotThatCannotBeWrittenFailsTheRun) {
  ExpectLog(LogLevel::Error, "screenshot '/dev/full' could not be written: No space left on device");
  RunResult r = RunSkyline({"--frames", "2", "--screenshot", "/dev/full", "--data-dir", dir_.path()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("screenshot '/dev/full' could not be written"), std::string::npos) << r.err;
}

TEST(CommandLine, ATraceThatCannotBeWrittenFailsTheRun) {
  ExpectLog(LogLevel::Error, "could not be written");
  TempDir dir;
  const std::string missing = dir.File("no-such-folder/trace.jsonl");
  // The two paths fail at different points: /dev/full opens and then rejects the data, while the
  // other can't be opened because its folder doesn't exist.
  for (const std::string& path : {std::string("/dev/full"), missing}) {
    RunResult r = RunSkyline({"--headless", "--scene", "GamePlay", "--frames", "30", "--trace", path, "--data-dir",
                              dir.path()});
    EXPECT_EQ(r.exitCode, 1) << path << ": " << r.err;
    EXPECT_NE(r.err.find("trace '" + path + "' could not be written"), std::string::npos) << r.err;
  }
}

TEST(CommandLine, StatsArePrintedAndReported) {
  TempDir dir;
  RunResult r = RunSkyline({"--headless", "--frames", "30", "--stats", "--data-dir", dir.path(), "--state", dir.File("s.json")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("update"), std::string::npos);
  EXPECT_NE(r.out.find("physics"), std::string::npos);
  EXPECT_NE(r.out.find("render"), std::string::npos);
  EXPECT_NE(r.out.find("draw calls"), std::string::npos);
  // The leading newline ties the label to the start of a line, so the same word elsewhere in the
  // output doesn't count.
  EXPECT_NE(r.out.find("\npresent  p50"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nui       p50"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("wall fps: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nfirst frame: "), std::string::npos) << r.out;
  nlohmann::json s = ReadJson(dir.File("s.json"));
  EXPECT_EQ(s["stats"]["frames"], 30);
  // The whole frame by the wall clock holds the scene's part of it.
  const auto& stats = s["stats"];
  for (const char* stage : {"ui", "present", "wall"}) EXPECT_TRUE(stats[stage]["p50_ms"].is_number()) << stage;
  // The two maxima may come from different frames. The check still holds, because the frame with
  // the longest scene time has a wall time at least as long.
  EXPECT_GE(stats["wall"]["max_ms"].get<double>(), stats["frame"]["max_ms"].get<double>());
  EXPECT_GT(stats["wall_fps"].get<double>(), 0.0);
}

}  // namespace
}  // namespace sky::test
