/*
 * Flies a rocket in two loops: the physics step sets the velocity along the current heading, and
 * the frame update bends that heading towards the target. OnCreate saves the launch speed, and
 * Start or a later OnEnable resets the search state and arranges the end of the flight. A target
 * comes from outside or from a seeker's search, and is dropped once it leaves the cone. A rocket
 * parked in the pool skips both loops.
 */
#include "game/player/mover_missile.h"

#include <limits>
#include <string>

#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/object_pool.h"
#include "game/base/weapon_system.h"

namespace sky::game {

namespace {
// Gives 1 for a point dead ahead, 0 at the side and -1 behind, so a limit of 0.5 accepts points
// within 60 degrees of the heading.
float Cosine(const Transform& from, Vec3 point) { return Dot(from.forward(), (point - from.position()).normalized()); }
}  // namespace

void MoverMissile::OnCreate() {
  // FixedUpdate raises Speed in flight, so the launch value is kept for the next reuse.
  speedTemp = Speed;
  objectPool = GetComponent<ObjectPool>();
  body = GetComponent<Rigidbody>();
  if (ObjectPool* record = objectPool.get()) record->LifeTime = LifeTime;
}

void MoverMissile::Start() {
  started_ = true;
  ScheduleEnd();
}

void MoverMissile::OnEnable() {
  // Reuse: no target carried over from the last flight (the launcher hands a new one
  // after the spawn), the first speed again, and its own end.
  if (!started_) return;
  Target = nullptr;
  Speed = speedTemp;
  ScheduleEnd();
}

void MoverMissile::ScheduleEnd() {
  // The search state is reset before the pool check, because pooled rockets return early below.
  locked = false;
  timetorock = 0;
  // A pooled rocket returns by its record's lifetime, restarted with every spawn.
  if (objectPool && WeaponSystem::Pool) return;
  if (!gameObject().pendingDestroy()) {
    scene().Destroy(gameObject(), LifeTime);
  }
}

bool MoverMissile::Parked() const {
  const ObjectPool* record = objectPool.get();
  return record && !record->Active && WeaponSystem::Pool;
}

void MoverMissile::FixedUpdate() {
  if (Parked()) return;
  if (Rigidbody* b = body.get()) {
    const Vec3 jitter{Random::Range(-Noise.x, Noise.x), Random::Range(-Noise.y, Noise.y), Random::Range(-Noise.z, Noise.z)};
    b->setVelocity(transform().forward() * Speed + jitter);
  }
  if (Speed < SpeedMax) Speed += SpeedMult * Time::deltaTime();
}

void MoverMissile::Update() {
  if (Parked()) return;
  if (GameObject* target = Target.get()) {
    const Vec3 to = target->transform().position() - transform().position();
    if (to.magnitude() > 1e-5f) {
      const Quat look = Quat::LookRotation(to);
      // Turns by a share of the remaining angle: at Damping 3 and a 0.02 s frame, 6 percent, so
      // the turn slows as it lines up.
      transform().setRotation(Slerp(transform().rotation(), look, Time::deltaTime() * Damping));
    }
    if (Cosine(transform(), target->transform().position()) < TargetLockDirection) Target = nullptr;
  }
  if (Seeker) {
    // With DurationLock 40 the counter must reach 41, so a search falls on every 42nd frame.
    if (timetorock > DurationLock) {
      if (!locked && !Target) Seek();
      timetorock = 0;
    } else {
      ++timetorock;
    }
    // Losing the target also frees the lock, or Seek would not run again in this flight.
    if (!Target) locked = false;
  }
}

void MoverMissile::Seek() {
  FinderPool* finder = WeaponSystem::Finder.get();
  if (!finder) return;
  // Shared by all tags, so the nearest candidate wins whatever the tag order: after one at 50 m,
  // one at 30 m replaces it.
  float best = std::numeric_limits<float>::infinity();
  for (const std::string& tag : TargetTag) {
    TargetCollector* found = finder->FindTargetTag(tag);
    if (!found) continue;
    for (GameObject* candidate : found->liveTargets()) {
      const Vec3 p = candidate->transform().position();
      const float d = Distance(p, transform().position());
      if (Cosine(transform(), p) >= TargetLockDirection && d < static_cast<float>(DistanceLock) && d < best) {
        best = d;
        Target = candidate;
        locked = true;
      }
    }
  }
}

}  // namespace sky::game
