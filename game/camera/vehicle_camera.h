// The car camera: a damped chase camera behind the car the player drives. For now it
// holds only the alternative views and the current view index, which the control hub's
// camera button advances; the chase itself comes with the camera work.
// Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

class VehicleCamera : public Component {
 public:
  std::vector<Ref<GameObject>> cameraSwitchView;  // alternative views (placements)
  int Switch = 0;  // current view index, 0 .. cameraSwitchView.size()
};

}  // namespace sky::game
