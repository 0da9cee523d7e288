// Runs the game: opens the saved data, builds the first scene and drives frames until the
// run ends (a frame or time limit, a quit request, or the window closing).
#pragma once

#include "app/options.h"

namespace sky::app {

// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace sky::app
