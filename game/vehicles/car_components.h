// The parts of a car that the player's get-in machine uses: the handle point (where the
// player stands to get in and is put down on getting out), the door that swings, the seat
// and the car camera's settings for this car. The flying-car parts (helicopter weapon,
// wings, label) come with the flying cars. Sits on the car's root. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

class CarComponents : public Component {
 public:
  struct CameraViewSetting {
    std::vector<Ref<GameObject>> cameraViews;  // alternative camera placements
    float distance = 6;                        // m behind the car
    float height = 2;                          // m of the look point over the car's origin
    float Angle = 20;                          // degrees, not used by the camera
  };

  std::string className;          // the car class (cars.json) it was built as
  Ref<GameObject> handleTrigger;  // the handle point, inside the "HandleTrigger" volume
  Ref<GameObject> door;           // the driver's door (turned about its hinge)
  Ref<GameObject> sitPoint;       // the driver's seat
  CameraViewSetting cameraViewSetting;
  bool driving = false;           // an NPC driver sits in the car (cleared on the player's get-in)
};

}  // namespace sky::game
