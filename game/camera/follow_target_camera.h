// The helicopter's and flying cars' chase camera: the car camera's damped follow (yaw and
// height eased toward the target's, pulled in by walls of its line-of-sight layers), run
// every physics step since the vehicles it follows fly without body interpolation. The
// get-in machines give it its target and show it (its object carries the lens that draws
// while flying). Its motion blur follows the helicopter boost. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/ref.h"

namespace sky::game {

class FollowTargetCamera : public Component {
 public:
  Ref<GameObject> target;         // the followed vehicle's root
  float distance = 5;             // m behind the target
  float height = 1;               // m of the look point above the target
  LayerMask lineOfSightMask = 0;  // layers that pull the camera in
  float rotationDamping = 0;      // yaw follow rate, 1/s (0: keeps its compass direction)
  float heightDamping = 0;        // height follow rate, 1/s (0: keeps its height)
  bool cameraMotionBlur = false;  // the boost's motion blur is on (no blur effect is drawn yet)

  void OnEnable() override;
  void FixedUpdate() override;
  // One follow step of `step` seconds.
  void Follow(float step);
  // Straight behind the target at its wanted height, looking at it (the first frame of a ride).
  void PlaceBehind();
};

}  // namespace sky::game
