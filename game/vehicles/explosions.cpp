#include "game/vehicles/explosions.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/player/damage_pack.h"

namespace sky::game {

void ExplosionForce::Start() {
  const Vec3 centre = transform().position();
  // A body reached through several of its shapes is pushed once per shape.
  for (Collider* shape : Physics::OverlapSphere(centre, radius))
    if (Rigidbody* body = shape->attachedRigidbody(); body && !body->isKinematic())
      body->AddExplosionForce(power, centre, radius, kUpwards);
  scene().Destroy(gameObject(), kLifetime);
}

void MissilDamge::OnCreate() {
  // The generic damage message of a projectile's hit, as the other damageable targets take it.
  OnMessage<DamagePack>("ApplyDamage",
                        std::function<void(const DamagePack&)>([this](const DamagePack& p) { HP -= static_cast<float>(p.Damage); }));
  OnMessage<int>("ApplyDamage", std::function<void(const int&)>([this](const int& d) { HP -= static_cast<float>(d); }));
}

void MissilDamge::Update() {
  if (HP < 0 && !dead) Dead();
}

void MissilDamge::Dead() {
  if (dead) return;
  dead = true;
  if (DamageParticle) scene().Spawn(*DamageParticle, transform().position(), Quat::identity());
  GameObject* target = parent.get();
  scene().Destroy(target ? *target : gameObject());
}

}  // namespace sky::game
