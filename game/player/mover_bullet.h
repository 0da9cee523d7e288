// A straight-flying projectile: every physics step its body flies forward at Speed m/s
// (speeding up by SpeedMult m/s per second up to SpeedMax); a physics-launched bullet
// (RigidbodyProjectile) instead turns to face where it flies. It disappears after
// Lifetime seconds: back to the shared pool when it has a pool record, else destroyed.
// Main thread only.
#pragma once

#include "engine/scene/ref.h"
#include "game/player/weapon_base.h"

namespace sky {
class Rigidbody;
}

namespace sky::game {

class MoverBullet : public WeaponBase {
 public:
  float Lifetime = 1;    // seconds before it disappears
  float Speed = 80;      // m/s now
  float SpeedMax = 80;   // m/s cap
  float SpeedMult = 1;   // m/s gained per second

  void OnCreate() override;
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  bool started_ = false;
  void ScheduleEnd();
  float speedTemp = 80;  // speed at creation, restored on reuse
  Ref<Rigidbody> body;
};

}  // namespace sky::game
