// skyline: the game, and `skyline prefs ...` to look at and change saved data.
#include <cstdio>
#include <iostream>

#include "app/game_runner.h"
#include "app/options.h"
#include "app/prefs_command.h"
#include "engine/core/heap_tuning.h"
#include "engine/prefs/preference_store.h"

// Parses the command line, then takes the first outcome that applies: parse error, help, version,
// prefs, or the game itself. Words after a leading `prefs` never set help or version, so `skyline
// prefs --help` is answered by RunPrefsCommand. Heap tuning is reached only when the game will
// run.
int main(int argc, char** argv) {
  std::string error;
  auto options = sky::app::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "skyline: %s\n\n%s", error.c_str(), sky::app::UsageText());
    return 2;
  }
  if (options->help) {
    std::fputs(sky::app::UsageText(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("skyline %s\n", SKYLINE_VERSION);
    return 0;
  }
  if (options->prefsCommand) {
    const std::string dir = options->dataDir.empty() ? sky::DefaultDataDir() : options->dataDir;
    return RunPrefsCommand(options->prefsArgs, dir, std::cout, std::cerr);
  }
  sky::TuneHeapForFrames();
  return sky::app::RunGame(*options);
}
