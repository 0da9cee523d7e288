// The end of an AI character: the death sequence, the ragdoll switch and what a vehicle
// running into the person does.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/motor/third_person_character.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_queries.h"
#include "engine/motor/ragdoll.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/world/people_random.h"
#include "game/base/global_constant.h"
#include "game/base/object_pool_manager.h"
#include "game/base/status_in_game.h"
#include "game/base/weapon_system.h"
#include "game/world/ai_character_control.h"
#include "game/world/ai_vehicle.h"
#include "game/world/death_drop.h"
#include "game/world/destroy_scene_object.h"

namespace sky::game {

namespace {

// Past this many kills a vehicle whose shape is named "m1" bounces people off.
constexpr int kM1KillLimit = 11;

bool TaggedVehicle(const Collision& c) {
  if (c.gameObject && c.gameObject->CompareTag("Vehicle")) return true;
  return c.rigidbody && c.rigidbody->gameObject().CompareTag("Vehicle");
}

AIVehicle* VehicleOf(const Collision& c) {
  GameObject* owner = c.rigidbody ? &c.rigidbody->gameObject() : c.gameObject;
  if (!owner) return nullptr;
  if (AIVehicle* v = owner->GetComponent<AIVehicle>()) return v;
  return owner->GetComponentInParent<AIVehicle>();
}

}  // namespace

void AICharacterControl::DisableRagdoll(bool active) {
  if (GameObject* root = playerRoot.get()) SetRagdollActive(*root, active);
}

void AICharacterControl::Dead() {
  // Once: a blow, a shot and a car in the same frame end one life.
  if (dead_) return;
  dead_ = true;
  isActive = false;
  TakeReferences();
  if (StatusInGame* s = status.get()) s->hp = 0;
  ShowWeapon(false);
  ArmFists(false);
  deathsByKind()[static_cast<size_t>(charaterAction)] += 1;
  CancelInvoke();
  scene().Destroy(*this);

  if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->setEnabled(false);
  if (auto* first = GetComponent<Collider>()) first->setIsTrigger(true);
  // Without bones to fall on (no ragdoll built) the person plays the fall instead.
  const bool ragdoll = playerRoot && !playerRoot->GetComponentsInChildren<Rigidbody>(true).empty();
  if (Animator* a = animator_.get()) {
    if (ragdoll)
      a->setEnabled(false);
    else
      a->SetBool("isDead", true);
  }
  if (NavMeshAgent* agent = agent_.get()) scene().Destroy(*agent);
  if (ThirdPersonCharacter* m = motor_.get()) m->setEnabled(false);
  DisableRagdoll(true);
  if (auto* body = GetComponent<Rigidbody>()) body->setIsKinematic(true);

  if (!deathSoundClips.empty())
    if (auto* voice = GetComponent<AudioSource>()) {
      voice->setClip(deathSoundClips[static_cast<size_t>(PeopleRandom().Range(0, static_cast<int>(deathSoundClips.size())))]);
      voice->Play();
    }
  scene().Destroy(gameObject(), kCorpseSeconds);
  // Counted off once, and only if the spawner counted it in.
  DestroySceneObject::CountOff(gameObject());
  log::Info("I am dead");
  DropLoot();
}

void AICharacterControl::DropLoot() {
  DropPickup(scene(), PickupItems, transform().position(), transform().rotation(), PeopleRandom());
}

void AICharacterControl::OnContactEnter(const Collision& contact) {
  if (!dead_) HitByVehicle(contact);
}

void AICharacterControl::HitByVehicle(const Collision& contact) {
  if (!TaggedVehicle(contact) || !contact.rigidbody) return;
  // The vehicle's own speed before the knock: the relative velocity is the other side's
  // minus this one's, and this side walks with its agent.
  const NavMeshAgent* agent = agent_.get();
  const Vec3 own = agent ? agent->velocity() : Vec3::zero();
  if ((contact.relativeVelocity + own).magnitude() <= kVehicleKillSpeed) return;
  if (const auto* despawn = GetComponent<DestroySceneObject>(); despawn && despawn->isStaticMan) return;

  SpawnHitBlood(gameObject(), blood);
  if (const AIVehicle* car = VehicleOf(contact); car && car->vehicleStatus == VehicleStatus::Player)
    GlobalConstant::policeManActive = true;
  if (contact.collider && contact.collider->gameObject().name() == "m1") {
    if (GlobalConstant::totalKill <= kM1KillLimit) {
      GlobalConstant::hitWithCar = true;
      Dead();
      log::Info("hitWithCar");
      LetTheVehicleThrough(contact);
    }
    return;
  }
  Dead();
  LetTheVehicleThrough(contact);
}

void AICharacterControl::VehicleTouches(Collider& shape) {
  Rigidbody* body = shape.attachedRigidbody();
  if (dead_ || !body) return;
  Collision touch;
  touch.collider = &shape;
  touch.gameObject = &shape.gameObject();
  touch.rigidbody = body;
  touch.transform = &body->transform();
  const NavMeshAgent* agent = agent_.get();
  touch.relativeVelocity = body->velocity() - (agent ? agent->velocity() : Vec3::zero());
  if (!TaggedVehicle(touch) || !BodyReached(shape)) return;
  // Fast enough it knocks the person down (once: the dead feel nothing); slower, it
  // pushes them aside, and speeding up on them still knocks them down.
  HitByVehicle(touch);
  if (!dead_) StepAside(*body);
}

bool AICharacterControl::BodyReached(const Collider& shape) {
  // The hit volume is wider than the body (fists land a little outside it): the vehicle
  // meets the person only once it overlaps the body's capsule, at the hips or the chest.
  const auto* capsule = GetComponent<CapsuleCollider>();
  if (!capsule) return true;
  const float r = capsule->radius();
  const Vec3 base = transform().TransformPoint(capsule->center() - Vec3{0, capsule->height() * 0.5f - r, 0});
  for (const Vec3& at : {base, transform().TransformPoint(capsule->center())})
    for (const Collider* c : Physics::OverlapSphere(at, r))
      if (c == &shape) return true;
  return false;
}

void AICharacterControl::StepAside(const Rigidbody& vehicle) {
  NavMeshAgent* agent = agent_.get();
  if (!agent || !agent->isActiveAndEnabled()) return;
  const Vec3 here = transform().position();
  Vec3 away{here.x - vehicle.position().x, 0, here.z - vehicle.position().z};
  const Vec3 v{vehicle.velocity().x, 0, vehicle.velocity().z};
  // Out to the side of the vehicle's way (straight off one standing still).
  if (v.sqrMagnitude() > 0.01f) {
    const Vec3 along = v.normalized();
    away -= along * Dot(away, along);
  }
  if (away.sqrMagnitude() < 1e-6f) away = vehicle.transform().right();
  agent->Warp(here + away.normalized() * ((v.magnitude() + kSideStepSpeed) * Time::kPhysicsStep));
}

void AICharacterControl::LetTheVehicleThrough(const Collision& contact) {
  // The car that knocked the person down runs on over the falling body instead of being
  // thrown off its line by the bones under its wheels.
  GameObject* car = contact.rigidbody ? &contact.rigidbody->gameObject() : contact.gameObject;
  GameObject* bones = playerRoot.get();
  if (!car || !bones) return;
  const std::vector<Collider*> carShapes = car->GetComponentsInChildren<Collider>(true);
  for (Collider* bone : bones->GetComponentsInChildren<Collider>(true))
    for (Collider* shape : carShapes) Physics::IgnoreCollision(*bone, *shape);
}

}  // namespace sky::game
