// The sections of the state report. Each feature a tester reads writes its own top-level
// keys from one function in its own file, app/state_<feature>.cpp:
//
//   void WriteXState(nlohmann::json& state, const StateSources& from);
//
// declared below and listed once in StateSections() (state_sections.cpp). A section adds
// keys and never reads or changes another section's; a key, once added, keeps its name,
// type and meaning. docs/architecture.md ("The state report") lists every key.
// Main thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace sky {
class Scene;
class FrameStats;
}  // namespace sky

namespace sky::app {

// What the sections read besides the game's own globals.
struct StateSources {
  const Scene& scene;
  const FrameStats& stats;
};

using StateWriter = void (*)(nlohmann::json& state, const StateSources& from);

struct StateSection {
  const char* name;  // for the log line when a section fails
  StateWriter write;
};

// Every section, in the order they run: "log" and "stats" last, so that they count what
// the others did.
const std::vector<StateSection>& StateSections();

void WriteSceneState(nlohmann::json& state, const StateSources& from);     // scene, loading, frame, time, timeScale, objects
void WriteGameDataState(nlohmann::json& state, const StateSources& from);  // GlobalConstant, prefs
void WritePlayerState(nlohmann::json& state, const StateSources& from);    // player
void WriteCameraState(nlohmann::json& state, const StateSources& from);    // camera
void WriteCityState(nlohmann::json& state, const StateSources& from);      // city
void WriteUiState(nlohmann::json& state, const StateSources& from);        // ui
void WriteProjectilesState(nlohmann::json& state, const StateSources& from);  // projectiles
void WriteVehiclesState(nlohmann::json& state, const StateSources& from);  // vehicles
void WriteTrafficState(nlohmann::json& state, const StateSources& from);   // traffic
void WritePeopleState(nlohmann::json& state, const StateSources& from);    // people
void WriteLogState(nlohmann::json& state, const StateSources& from);       // log
void WriteStatsState(nlohmann::json& state, const StateSources& from);     // stats

}  // namespace sky::app
