// The car camera: a damped chase camera behind the car the player drives, pulled in when
// a wall of its line-of-sight layers stands between the car and it. The player's get-in
// machine gives it its target and settings and shows it (its object carries the lens that
// draws while driving). It also holds the alternative views and the current view index,
// which the control hub's camera button advances and which its own steps do not read.
// Runs after the frame's other work (LateUpdate), with the frame time as its step.
// Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/ref.h"

namespace sky::game {

class VehicleCamera : public Component {
 public:
  Ref<GameObject> target;          // the followed car's root
  float smooth = 0.3f;             // not used
  float distance = 5;              // m behind the target
  float height = 1;                // m of the look point above the target
  float Angle = 20;                // degrees, not used
  LayerMask lineOfSightMask = 0;   // layers that pull the camera in
  std::vector<Ref<GameObject>> cameraSwitchView;  // alternative views (placements)
  int Switch = 0;                  // current view index, 0 .. cameraSwitchView.size()
  float rotationDamping = 0;       // yaw follow rate, 1/s (0: keeps its compass direction)
  float heightDamping = 0;         // height follow rate, 1/s (0: keeps its height)
  bool cameraMotionBlur = false;   // the boost's motion blur is on (no blur effect is drawn yet)

  void Start() override;
  void LateUpdate() override;
  // One follow step of `step` seconds (also what the frame runs).
  void Follow(float step);

 private:
  float temDistance = 0;  // distance as set at start
};

}  // namespace sky::game
