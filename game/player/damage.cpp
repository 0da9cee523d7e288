/*
 * Turns a projectile's contact into damage, an effect and the end of its flight. OnContactEnter
 * takes fixed amounts straight from the player's shared health or the struck object's
 * StatusInGame, chooses effectPosition and marks the flight spent. A bullet then goes to Finish; a
 * launcher projectile with HitedActive set can go through Active, which spawns the effect, runs
 * ExplosionDamage if Explosive, and then finishes. Rocket and blast damage travels as an
 * "ApplyDamage" message carrying a DamagePack. IgnoreSelf has to run before the projectile can
 * touch its shooter.
 */
#include "game/player/damage.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "game/base/global_constant.h"
#include "game/base/object_pool.h"
#include "game/base/status_in_game.h"
#include "game/base/weapon_system.h"
#include "game/player/damage_pack.h"
#include "game/player/effect_spawn.h"

namespace sky::game {

namespace {

constexpr float kBulletOnVehicle = 10;       // hit points a bullet takes from a vehicle
constexpr float kBulletOnStaticEnemy = 100;  // from a fixed target
constexpr float kBloodSeconds = 1;           // player blood and vehicle sparks last this long
constexpr float kHitEffectSeconds = 3;
constexpr float kUpwardsModifier = 3;        // explosions lift what they push
const Vec3 kEffectLift{0, 1, 0};             // effects sit a metre above a hit object's foot

// Pairs every shape of one object with every shape of the other: 2 shapes against 12 make 24
// calls.
void IgnoreBetween(GameObject& a, GameObject& b) {
  for (Collider* ca : a.GetComponentsInChildren<Collider>(true))
    for (Collider* cb : b.GetComponentsInChildren<Collider>(true)) Physics::IgnoreCollision(*ca, *cb);
}

}  // namespace

// True means the object may be damaged: none of the ignored tags matches, which also holds for an
// empty list.
bool DamageBase::DoDamageCheck(const GameObject& object) const {
  return std::none_of(IgnoreTag.begin(), IgnoreTag.end(), [&](const std::string& t) { return object.CompareTag(t); });
}

void DamageBase::IgnoreSelf(GameObject& shooter) {
  IgnoreBetween(gameObject(), shooter);
  if (GameObject* owner = Owner.get()) {
    GameObject& root = owner->transform().root().gameObject();
    // When the shooter is itself the owner's root, its shapes were already paired above.
    if (&root != &shooter) IgnoreBetween(gameObject(), root);
  }
}

void Damage::OnCreate() { objPool = GetComponent<ObjectPool>(); }

void Damage::OnContactEnter(const Collision& contact) {
  GameObject* other = contact.gameObject;
  if (!other || spent_) return;
  // A body with several shapes reports each; one flight hits once.
  if (log::Level() == LogLevel::Debug) log::Debug("Damage: hit " + other->name());
  if (other->CompareTag("Player")) {
    inVehicle = false;
    // The player's loss comes from the shared ratio, not from this projectile's own damage value.
    GlobalConstant::playerHealth -= GlobalConstant::HpDecRatioPlayer;
    effectPosition = other->transform().position() + kEffectLift;
    Transform* anchor = other->transform().GetChild(0);
    // Blood appears at the player's first child and only while some health is left, so the killing
    // hit spawns none here.
    if (GlobalConstant::playerHealth > 0 && anchor && WeaponSystem::Pool && !Effect.empty())
      WeaponSystem::Pool->Spawn(Effect[0], anchor->position(), anchor->rotation(), kBloodSeconds);
  } else if (other->CompareTag("Vehicle") && !isLuncher) {
    inVehicle = true;
    // Launcher projectiles do not enter this branch; their damage to a vehicle goes through the
    // "ApplyDamage" message instead.
    if (auto* status = other->GetComponent<StatusInGame>()) status->hp -= kBulletOnVehicle;
    effectPosition = other->transform().position() + kEffectLift;
    if (WeaponSystem::Pool && Effect.size() > 1 && Effect[1])
      WeaponSystem::Pool->Spawn(Effect[1], transform().position(), transform().rotation(), kBloodSeconds);
  } else if (other->CompareTag("staticEnemy")) {
    if (auto* status = other->GetComponent<StatusInGame>()) status->hp -= kBulletOnStaticEnemy;
  }
  // Otherwise the effect goes where the projectile touched (a wall, the street).
  if (!other->CompareTag("Player") && !inVehicle)
    effectPosition = contact.contacts.empty() ? transform().position() : contact.contacts.front().point;

  spent_ = true;
  if (isLuncher) {
    if (objPool && !objPool->Active && WeaponSystem::Pool) return;
    if (HitedActive) {
      // An object with an ignored tag, or with the projectile's own tag, sets nothing off: the
      // rocket just finishes.
      if (DoDamageCheck(*other) && other->tag() != tag()) {
        // An explosive rocket skips the direct message because ExplosionDamage sends one to what
        // is in range, and the struck object would be hurt twice.
        if (!Explosive) NormalDamage(contact);
        Active();
        return;
      }
    }
  }
  Finish();
}

DamagePack Damage::Pack() const {
  DamagePack pack;
  // The qualifier is needed: inside this class, plain Damage names the class itself and not the
  // inherited value.
  pack.Damage = DamageBase::Damage;
  pack.Owner = Owner;
  return pack;
}

void Damage::NormalDamage(const Collision& contact) {
  if (contact.gameObject) SendMessage(*contact.gameObject, "ApplyDamage", Pack());
}

void Damage::Active() {
  if (!Effect.empty()) {
    const Template* effect = Effect[0];
    if (!WeaponSystem::Pool && inVehicle && Effect.size() > 1) {
      effect = Effect[1];
      inVehicle = false;
    }
    SpawnEffect(scene(), effect, effectPosition, transform().rotation(), kHitEffectSeconds);
  }
  if (Explosive) ExplosionDamage();
  Finish();
}

// Works with two separate radii: bodies within ExplosionRadius are pushed, and objects within
// DamageRadius are sent damage, so a blast can shove something without hurting it.
void Damage::ExplosionDamage() {
  const Vec3 centre = transform().position();
  for (Collider* shape : Physics::OverlapSphere(centre, ExplosionRadius))
    if (Rigidbody* body = shape->attachedRigidbody()) body->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, kUpwardsModifier);
  // Objects are kept alive by Refs across the messages: a holder's death may destroy it.
  std::vector<Ref<GameObject>> hit;
  for (Collider* shape : Physics::OverlapSphere(centre, DamageRadius)) hit.emplace_back(&shape->gameObject());
  for (const Ref<GameObject>& ref : hit) {
    GameObject* object = ref.get();
    // Tested just before each message, since damage dealt earlier in this loop may have destroyed
    // or switched off an object further down the list.
    if (!object || !object->activeInHierarchy() || !DoDamageCheck(*object)) continue;
    // The shooter is not hurt by its own blast.
    if (Owner && object == Owner.get()) continue;
    SendMessage(*object, "ApplyDamage", Pack());
  }
}

void Damage::Finish() {
  if (ObjectPool* record = objPool.get(); record && WeaponSystem::Pool) {
    record->Destroying();
    // A pooled projectile flies again, so the mark is cleared; left set, OnContactEnter would
    // ignore every hit of the next flight.
    spent_ = false;
  } else {
    scene().Destroy(gameObject());
  }
}

}  // namespace sky::game
