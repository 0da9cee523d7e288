// The AI population manager of the gameplay scene: it spawns traffic and pedestrians
// around the player and holds the scene's camera references. For now it holds only the
// car camera that the control hub takes at its start; the population itself comes with
// the city AI work. Single instance, published in `manager` while it exists.
// Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/camera/vehicle_camera.h"

namespace sky::game {

class AIContoller : public Component {
 public:
  static AIContoller* manager;  // the instance, or null

  Ref<VehicleCamera> vehicleCamera;  // the car camera

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace sky::game
