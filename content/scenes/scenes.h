// Every scene of the game, registered by name and build index so the app can load them.
// Call once at start, before the first load. Main thread only.
#pragma once

namespace sky::content {

void RegisterScenes();

}  // namespace sky::content
