// The AI population manager of the gameplay scene: the limits and live counts of the
// traffic and pedestrians that the spawner (CreateAI) keeps up around the player, the
// vehicle makers it spawns from, the player it measures from (written by the control
// hub when it spawns the player) and the scene's camera references. Single instance,
// published in `manager` while it exists. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "game/camera/follow_target_camera.h"
#include "game/camera/vehicle_camera.h"

namespace sky::game {

// Builds one traffic car standing on `ground` (world point under its middle), turned by
// `yaw` degrees, driven by the AI; the content layer supplies these.
using VehicleMaker = std::function<GameObject&(Scene&, Vec3 ground, float yaw)>;

class AIContoller : public Component {
 public:
  static AIContoller* manager;  // the instance, or null

  Ref<VehicleCamera> vehicleCamera;  // the car camera
  Ref<FollowTargetCamera> HelicopterCamera;  // the helicopter and flying cars' camera
  Ref<GameObject> player;            // the spawned player
  Ref<GameObject> PlayerGuns;        // the player's gun holder, when the character has one
  int maxVehicles = 30;              // traffic cars alive at most
  int maxHumans = 0;                 // pedestrians alive at most
  int currentVehicles = 0;           // traffic cars alive
  int currentHumans = 0;             // pedestrians alive
  std::vector<VehicleMaker> vehicleTemplates;  // one per car class the traffic uses
  std::vector<const Template*> humanTemplates; // the people the spawner draws from

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace sky::game
