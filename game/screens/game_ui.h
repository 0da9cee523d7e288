// The in-game HUD. For now it holds what the sound board touches (the vehicle panel's
// music buttons and the last radio track) and starts the gameplay music when the play
// starts; the HUD's panels, buttons and per-frame mirroring of the game state come with
// the HUD itself. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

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

  // The HUD's panels (those there are so far).
  struct Panels {
    Ref<GameObject> flyControl;  // the fly control panel: height slider and boost gauge
    Ref<Slider> flyUpSlider;     // the wanted flying height, world metres
    Ref<Image> heliboostImag;    // the boost reserve's fill
  };

  Panels panels;
  VehicleUI vehicleUI;
  int temp = 0;  // last in-car music track index, written by the sound board

  void Start() override;
  void Update() override;

  // Shows or hides the fly control panel (the get-in machines call it).
  void ShowFlyControl(bool shown);
  // Moves the fly slider (and the wanted height) to `value`, kept within its range.
  void SetFlySlider(float value);
  // The fly slider to its minimum: the vehicle comes down.
  void FlySliderToMinimum();
};

}  // namespace sky::game
