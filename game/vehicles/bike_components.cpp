#include "game/vehicles/bike_components.h"

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/audio/audio_source.h"
#include "engine/motor/ragdoll.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/base/global_constant.h"
#include "game/core/game_controller.h"
#include "game/vehicles/bike_rider_death_controller.h"
#include "game/world/ai_vehicle.h"

namespace sky::game {

void BikeComponents::FallAsRagdoll(GameObject& who) {
  // Nothing poses the bones any more: the physics alone moves them.
  for (Animator* animator : who.GetComponentsInChildren<Animator>(true)) animator->setEnabled(false);
  for (HumanoidRig* rig : who.GetComponentsInChildren<HumanoidRig>(true)) rig->setEnabled(false);
  for (Transform* child : who.transform().children())
    if (child->gameObject().GetComponent<Rigidbody>()) SetRagdollActive(child->gameObject(), true);
  // Whatever else hangs below: every limb body dynamic, every solid shape on.
  for (Rigidbody* body : who.GetComponentsInChildren<Rigidbody>(true)) {
    if (&body->gameObject() == &who) continue;  // the person's own body is not a limb
    if (body->isKinematic()) body->setIsKinematic(false);
  }
  for (Collider* shape : who.GetComponentsInChildren<Collider>(true)) {
    if (&shape->gameObject() == &who || shape->isTrigger()) continue;  // fists and feet stay volumes
    if (!shape->enabled()) shape->setEnabled(true);
  }
}

void BikeComponents::Start() {
  aiVechicle = transform().root().gameObject().GetComponent<AIVehicle>();
  status = transform().root().gameObject().GetComponent<StatusInGame>();
}

void BikeComponents::Update() {
  StatusInGame* hp = status.get();
  if (hp && hp->hp <= 0) KeepPlayerOffWreck();
  if (hp && hp->hp <= 0 && !isRiderKill) {
    isRiderKill = true;
    deadRider();
    driving = false;
  }
  const AIVehicle* ai = aiVechicle.get();
  if (GlobalConstant::isGameOver && ai && ai->vehicleStatus == VehicleStatus::Player) PlayerFalls();
  if (!driver) return;
  if (driving) {
    if (const GameObject* seat = sitPoint.get())
      driver->transform().SetPositionAndRotation(seat->transform().position(), seat->transform().rotation());
    return;
  }
  if (hp && hp->hp <= 0) return;
  ThrowRider();
}

void BikeComponents::ThrowRider() {
  GameObject& rider = *driver;
  if (const GameObject* seat = sitPoint.get()) rider.transform().setPosition(seat->transform().position() + kThrowOffset);
  FallAsRagdoll(rider);
  const AIVehicle* ai = aiVechicle.get();
  const bool empty = ai && ai->vehicleStatus == VehicleStatus::EmptyOn;
  if (!empty && !deathSoundClips.empty()) {
    if (AudioSource* voice = rider.GetComponent<AudioSource>()) {
      const int pick = Random::Range(0, static_cast<int>(deathSoundClips.size()));
      voice->setClip(deathSoundClips[static_cast<size_t>(pick)]);
      voice->Play();
    }
  }
  ReleaseDriver();
}

void BikeComponents::deadRider() {
  if (AIVehicle* ai = aiVechicle.get()) ai->vehicleStatus = VehicleStatus::EmptyOn;
  if (!driver) return;
  FallAsRagdoll(*driver);
  ReleaseDriver();
}

void BikeComponents::ReleaseDriver() {
  GameObject& rider = *driver;
  // Off the bike, a shot at the rider no longer wrecks it, and the rider's hit shape (one
  // of the bike's while riding) goes with it.
  for (BikeRiderDeathController* hit : rider.GetComponentsInChildren<BikeRiderDeathController>(true)) {
    if (Collider* shape = hit->gameObject().GetComponent<Collider>()) shape->setEnabled(false);
    scene().Destroy(hit->gameObject());
  }
  scene().Destroy(rider, kRiderLinger);
  rider.transform().SetParent(nullptr);
  driver = nullptr;
}

void BikeComponents::PlayerFalls() {
  // The spawned player, not a search by tag: a player hidden by the bike's explosion is
  // not found by tag and has nothing to fall.
  if (playerFell_) return;
  GameObject* player = GameController::Instance ? GameController::Instance->plyr.get() : nullptr;
  if (!player || !player->activeInHierarchy()) return;
  playerFell_ = true;
  // Off the seat first: limbs left under the bike would be carried along with it.
  if (const GameObject* seat = sitPoint.get(); seat && player->transform().IsChildOf(seat->transform()))
    player->transform().SetParent(nullptr);
  if (Rigidbody* own = player->GetComponent<Rigidbody>()) own->setIsKinematic(true);
  FallAsRagdoll(*player);
}

void BikeComponents::KeepPlayerOffWreck() {
  // A wrecked bike goes at the frame's end with everything under it: the player sitting on
  // it is taken off first (the explosion hides the player; it does not destroy them).
  const GameObject* seat = sitPoint.get();
  GameObject* player = GameController::Instance ? GameController::Instance->plyr.get() : nullptr;
  if (seat && player && player->transform().IsChildOf(seat->transform())) player->transform().SetParent(nullptr);
}

}  // namespace sky::game
