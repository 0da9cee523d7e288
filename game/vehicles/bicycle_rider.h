// The rider of a bicycle (the bicycle controller's side of the player): whether the
// player sits on the bicycle. The control hub's bicycle button sets it; the bicycle
// controller reads it. Found by a scene-wide type search. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class BicycleRider : public Component {
 public:
  bool onBicycle = false;  // the player rides this bicycle
};

}  // namespace sky::game
