/*
 * Switches a car between road and flight, and looks after its camera distance, its seated driver
 * and the triggers it meets. Update compares the player's flying toggle with isCarFlying and calls
 * FlyingMode or RoadMode only when they differ, so each switch runs once. Both modes swap the
 * active controller and the body's physics values. The driver is held on the seat while driving is
 * set, and is otherwise thrown out once.
 */
#include "game/vehicles/car_components.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/core/game_control.h"
#include "game/vehicles/fly_crash.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/vehicles/vehicle_control.h"
#include "game/world/ai_vehicle.h"

namespace sky::game {

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

// Unfolding shows the object before setting the animator's flag. Folding with an animator leaves
// the object shown so that the animation can be seen.
void Wings(const Ref<GameObject>& wings, bool flying) {
  GameObject* o = wings.get();
  if (!o) return;
  if (flying) Show(wings, true);
  if (auto* animator = o->GetComponentInChildren<Animator>(true)) animator->SetBool("isFlyingControlOn", flying);
  else if (!flying) Show(wings, false);  // no animation folds them: they go away
}

}  // namespace

// FlyingMode starts this method by name through Invoke, so the name has to be registered first.
void CarComponents::OnCreate() { RegisterMethod("CollisionPartOn", [this] { CollisionPartOn(); }); }

void CarComponents::Start() {
  // References already set are kept; only the empty ones are looked up on this object.
  if (!physicsBody) physicsBody = GetComponent<Rigidbody>();
  if (!carControl) carControl = GetComponent<VehicleControl>();
  if (!heliController) heliController = GetComponent<HelicopterController>();
  if (!aIVehicel) aIVehicel = GetComponent<AIVehicle>();
  if (!explosionControll) explosionControll = GetComponent<ExplosionOnFlyCollision>();
  Show(wingsObj, false);
  Show(freeText, false);
  // The starting distance is what Update returns the camera to after a power shift.
  temDistnce = cameraViewSetting.distance;
}

// The helicopter controller's isCarFlying says whether this car is able to fly; the field of the
// same name in this class says whether it is in flying mode now.
bool CarComponents::canFly() const {
  const HelicopterController* heli = heliController.get();
  return heli && heli->isCarFlying;
}

bool CarComponents::PlayerDrives() const {
  return aIVehicel && aIVehicel->vehicleStatus == VehicleStatus::Player;
}

void CarComponents::Update() {
  // Only a car that can fly switches; an ordinary car ignores the toggle and keeps its
  // drive controller.
  if (canFly()) {
    if (PlayerDrives()) {
      if (GameControl::FlyinControlOn && !isCarFlying) FlyingMode();
      else if (!GameControl::FlyinControlOn && isCarFlying) RoadMode();
    }
    // The controller flies the car only with the player aboard: left in flying mode, the
    // car waits (and comes back under control when the player gets in again).
    HelicopterController* heli = heliController.get();
    // Checked every frame, because the player can leave or return without the mode changing.
    const bool flown = isCarFlying && PlayerDrives();
    if (heli->enabled() != flown) heli->setEnabled(flown);
  }

  const float dt = Time::deltaTime();
  float& d = cameraViewSetting.distance;
  // At 0.02 s a frame the camera draws back by 0.018, about 0.9 a second, and afterwards returns
  // at up to 5 a second.
  if (GlobalConstant::isPowerShifting) d += 0.3f * Clamp01(3 * dt);
  else d = MoveTowards(d, temDistnce, 5 * dt);

  if (GameObject* npc = driver.get()) {
    if (driving) {
      if (GameObject* seat = sitPoint.get())
        npc->transform().SetPositionAndRotation(seat->transform().position(), seat->transform().rotation());
    } else {
      PullDriverOut();
    }
  }
}

// Needs a helicopter controller, which is used here without a check; Update calls this only after
// canFly.
void CarComponents::FlyingMode() {
  isCarFlying = true;
  Wings(wingsObj, true);
  if (VehicleControl* car = carControl.get()) car->setEnabled(false);
  heliController->setEnabled(true);
  Show(vehicleGuns, true);
  // Crash detection starts late, so contact with the ground during take-off does not count as a
  // crash.
  Invoke("CollisionPartOn", kCollisionPartDelay);
  if (Rigidbody* body = physicsBody.get()) {
    body->setMass(flyingMass);
    body->setDrag(flyingDrag);
    body->setAngularDrag(flyingAngularDrag);
    body->setInterpolate(false);
  }
  // Ends the power shift, so the camera distance goes back to its starting value.
  GlobalConstant::isPowerShifting = false;
}

// Undoes FlyingMode and has the same need for a helicopter controller.
void CarComponents::RoadMode() {
  isCarFlying = false;
  if (VehicleControl* car = carControl.get()) car->setEnabled(true);
  heliController->setEnabled(false);
  if (ExplosionOnFlyCollision* crash = explosionControll.get()) crash->setEnabled(false);
  Show(vehicleGuns, false);
  if (Rigidbody* body = physicsBody.get()) {
    body->setMass(roadMass);
    body->setDrag(roadDrag);
    body->setAngularDrag(roadAngularDrag);
    body->setInterpolate(true);
  }
  // Cleared so that the force of the last flight is not still set when the next one begins.
  heliController->setEngineForce(0);
  Wings(wingsObj, false);
}

void CarComponents::CollisionPartOn() {
  // The player may have gone back to the road during the delay, and a car on the road must not get
  // crash detection.
  if (!GameControl::FlyinControlOn || !isCarFlying) return;
  if (ExplosionOnFlyCollision* crash = explosionControll.get()) crash->setEnabled(true);
}

void CarComponents::PullDriverOut() {
  GameObject& npc = *driver;
  if (GameObject* handle = handleTrigger.get()) {
    const Transform& h = handle->transform();
    // The offset runs along the world's x axis, whichever way the car is facing.
    npc.transform().SetPositionAndRotation(h.position() - Vec3{kDriverOffset, 0, 0}, h.rotation());
  }
  // The driver falls as a ragdoll.
  for (Rigidbody* body : npc.GetComponentsInChildren<Rigidbody>(true)) {
    body->setEnabled(true);  // a body kept switched off while seated takes part now
    // Physics moves the parts only once they are no longer kinematic.
    body->setIsKinematic(false);
  }
  for (Collider* shape : npc.GetComponentsInChildren<Collider>(true)) shape->setEnabled(true);
  if (!deathSoundClips.empty()) {
    if (auto* voice = npc.GetComponentInChildren<AudioSource>(true)) {
      const int pick = Random::Range(0, static_cast<int>(deathSoundClips.size()));
      voice->PlayOneShot(deathSoundClips[static_cast<size_t>(pick)]);
    }
  }
  // Removal is delayed so the fall can be seen. Detaching the driver stops the body from moving
  // with the car, and clearing the reference keeps Update from handling it again.
  scene().Destroy(npc, kDriverRemoval);
  npc.transform().SetParent(nullptr);
  driver = nullptr;
}

void CarComponents::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  if (o.CompareTag("pool")) {
    // Applies to any car that touches a pool, whoever drives it; nothing in this class shows the
    // handle again.
    Show(handleTrigger, false);
    return;
  }
  if (!o.CompareTag("ring")) return;
  // Counted once, by the player's car: the ring's other shapes, a second shape of this
  // car and every other car pass it unseen.
  if (!PlayerDrives() || !o.activeInHierarchy() || lastRing.get() == &o) return;
  // Remembered together with switching the ring off, so further contacts reported for the same
  // ring fail the check above and totalKill rises by one only.
  lastRing = &o;
  GlobalConstant::totalKill += 1;
  o.SetActive(false);
  scene().Destroy(o);
}

}  // namespace sky::game
