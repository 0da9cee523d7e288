#include "game/player/mover_bullet.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/object_pool.h"
#include "game/base/weapon_system.h"

namespace sky::game {

void MoverBullet::OnCreate() {
  speedTemp = Speed;
  objectPool = GetComponent<ObjectPool>();
  body = GetComponent<Rigidbody>();
  // A pooled bullet returns by its record's lifetime, which the pool restarts with every
  // spawn.
  if (ObjectPool* record = objectPool.get()) record->LifeTime = Lifetime;
}

void MoverBullet::Start() {
  // The first flight ends from here, once the spawner has set the lifetime.
  started_ = true;
  ScheduleEnd();
}

void MoverBullet::OnEnable() {
  // Every reuse: a fresh flight, at the first speed, with its own end.
  if (!started_) return;
  Speed = speedTemp;
  ScheduleEnd();
}

void MoverBullet::ScheduleEnd() {
  if (objectPool && WeaponSystem::Pool) return;  // the pool's timed return
  if (!gameObject().pendingDestroy()) {
    scene().Destroy(gameObject(), Lifetime);
  }
}

void MoverBullet::FixedUpdate() {
  if (ObjectPool* record = objectPool.get(); record && !record->Active && WeaponSystem::Pool) return;
  if (Rigidbody* b = body.get()) {
    if (!RigidbodyProjectile) {
      b->setVelocity(transform().forward() * Speed);
    } else if (const Vec3 v = b->velocity(); v.magnitude() > 1e-5f) {
      transform().setRotation(Quat::LookRotation(v));
    }
  }
  if (Speed < SpeedMax) Speed += SpeedMult * Time::deltaTime();
}

}  // namespace sky::game
