// Water on the player. In a swimming pool (a volume tagged "pool") the player swims: held
// at the pool's surface (upRange) with gravity off, the swim pose on and the head-look
// off, moving 0.2 m a frame along its heading for a full "Vertical" (backwards swims
// backwards; turning is the normal input's). Open water (a volume tagged "water") ends the
// play at once, and a car or bike ridden into it no longer counts as ridden.
//
// Swimming ends when the pool volume is left, and also on the first physics step that
// brings no stay in a pool volume (a swimmer put down outside the pool without an exit
// event, or whose volume was switched off, does not swim on dry land). Pushing forward
// against the pool's edge climbs out onto it. Sits on the player. Main thread only.
#pragma once

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky::game {

class SwimmingController : public Component {
 public:
  static constexpr float kStroke = 0.2f;       // m per frame at a full "Vertical"
  // Climbing out: the edge is felt this far in front of the capsule, a wall at knee
  // height with open air at chest height (above the surface) is a ledge to climb.
  static constexpr float kReach = 0.45f;       // m
  static constexpr float kKneeHeight = 0.3f;   // m above the surface
  static constexpr float kChestHeight = 1.1f;  // m above the surface
  static constexpr float kMaxLedge = 1.0f;     // m above the surface at most

  Ref<Animator> animator;  // the player's
  float upRange = 18;      // world height of the pool's water surface

  void OnCreate() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // The player's car fell into a pool: swimming starts as it is, the body left alone.
  void SwimngOnVehicle();

  bool swimming() const { return isSwimming; }

 private:
  void StartSwimming();
  void StopSwimming();
  bool TryClimbOut();

  bool isSwimming = false;
  float translation = 0;
  int64_t lastPoolStep = -1;  // physics step of the last stay in a pool volume
};

}  // namespace sky::game
