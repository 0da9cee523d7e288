// The in-game HUD. For now it holds what the sound board touches (the vehicle panel's
// music buttons and the last radio track) and starts the gameplay music when the play
// starts; the HUD's panels, buttons and per-frame mirroring of the game state come with
// the HUD itself. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

class GameUI : public Component {
 public:
  // The vehicle panel's widgets, in the order the HUD lays them out.
  struct VehicleUI {
    Ref<GameObject> tachometerNeedle;
    Ref<GameObject> barShiftGUI;
    Ref<GameObject> speedText;
    Ref<GameObject> gearText;
    Ref<GameObject> musicOffbtn;
    Ref<GameObject> musicOnbtn;
    Ref<GameObject> musicPannel;
  };

  VehicleUI vehicleUI;
  int temp = 0;  // last in-car music track index, written by the sound board

  void Start() override;
};

}  // namespace sky::game
