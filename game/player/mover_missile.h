// A homing rocket: every physics step its body flies forward at Speed m/s with a small
// random jitter (Noise, m/s per axis; keep it well below the speed), speeding up by
// SpeedMult m/s per second up to SpeedMax. Every frame it turns towards its Target
// (Damping: share of the turn per second) and drops a target that falls out of its cone
// (TargetLockDirection, a cosine); a Seeker looks for the nearest object bearing one of
// TargetTag in front of it within DistanceLock metres every DurationLock frames. It
// disappears after LifeTime seconds (back to the pool when pooled). Main thread only.
#pragma once

#include "engine/math/vec.h"
#include "engine/scene/ref.h"
#include "game/player/weapon_base.h"

namespace sky {
class Rigidbody;
}

namespace sky::game {

class MoverMissile : public WeaponBase {
 public:
  float Damping = 3;                 // turn rate factor towards the target, per second
  float Speed = 80;                  // m/s now
  float SpeedMax = 80;               // m/s cap
  float SpeedMult = 1;               // m/s gained per second
  Vec3 Noise{2, 2, 2};               // m/s per axis of random jitter per step
  float TargetLockDirection = 0.5f;  // lowest cosine (forward, direction to target) to keep or take one
  int DistanceLock = 70;             // metres a seeker searches within
  int DurationLock = 40;             // frames between searches
  bool Seeker = false;               // searches for targets by itself
  float LifeTime = 5;                // seconds before it disappears

  void OnCreate() override;
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void ScheduleEnd();
  bool started_ = false;  // the first flight's end is scheduled at start
  bool Parked() const;
  void Seek();
  bool locked = false;   // a search found a target
  int timetorock = 0;    // frames since the last search
  float speedTemp = 80;  // speed at creation
  Ref<Rigidbody> body;
};

}  // namespace sky::game
