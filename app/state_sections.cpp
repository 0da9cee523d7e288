#include "app/state_sections.h"

namespace sky::app {

const std::vector<StateSection>& StateSections() {
  // A new feature adds its line here (anywhere before "log").
  static const std::vector<StateSection> sections = {
      {"scene", WriteSceneState},   {"game data", WriteGameDataState}, {"player", WritePlayerState},
      {"camera", WriteCameraState}, {"city", WriteCityState},          {"ui", WriteUiState},
      {"projectiles", WriteProjectilesState}, {"vehicles", WriteVehiclesState}, {"traffic", WriteTrafficState},
      {"people", WritePeopleState},
      {"log", WriteLogState},       {"stats", WriteStatsState},
  };
  return sections;
}

}  // namespace sky::app
