// The player's get-in/get-out state machines for cars, bikes and the helicopter.
// For now this holds only the flying-car switch that the control hub calls; the switch
// itself (road driving against flight) comes with the vehicle entry work.
// Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class DriveVehicle : public Component {
 public:
  // Back to road driving for the current flying car.
  void SwitchCarControl();
  // Flight control for the current flying car.
  void SwitchHeliControl();
};

}  // namespace sky::game
