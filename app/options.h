// The command line of the `skyline` executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sky::app {

// The largest window --size gives (8K UHD); the display's own size caps it further.
constexpr int kMaxWindowWidth = 7680, kMaxWindowHeight = 4320;

struct Options {
  std::string scene;  // empty: the first scene of the chain
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::string inputFile;
  std::string stateFile;
  std::string traceFile;  // the vehicles' frame-by-frame trace (app/vehicle_trace.h)
  std::string screenshotFile;
  std::string dataDir;  // empty: the default data folder
  std::string controls = "keyboard";
  uint64_t seed = 1;
  int width = 1280, height = 720;
  bool fullscreen = false;
  // 0..2, or -1 for auto; none given: the level suiting the machine's cores
  // (QualityForCores).
  std::optional<int> quality;
  bool stats = false;
  std::string logLevel = "info";
  std::string view;  // empty: the scene's own camera; else a named viewpoint of the city
  std::string startAt;  // empty: the mission's spawn; else a named place of the city
  // Options taken with a change (a capped size), to be logged as warnings.
  std::vector<std::string> warnings;

  bool help = false;
  bool version = false;
  // `skyline prefs ...`: the words after "prefs".
  bool prefsCommand = false;
  std::vector<std::string> prefsArgs;
};

// Parses argv; on a bad command line returns nothing and sets `error`.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);
const char* UsageText();

}  // namespace sky::app
