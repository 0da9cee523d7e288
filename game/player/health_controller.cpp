/*
 * Turns trigger contacts into changes of the shared health, stamina and coins, and turns health at
 * or below 0 into a single death. OnTriggerEnter only writes the values; Update notices the death
 * on its next run, so other code that lowers GlobalConstant::playerHealth ends the play the same
 * way.
 */
#include "game/player/health_controller.h"

#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/motor/head_look.h"
#include "engine/motor/third_person_character.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene.h"
#include "game/base/data.h"
#include "game/base/global_constant.h"
#include "game/base/weapon_system.h"
#include "game/core/sound_manger.h"
#include "game/player/third_person_user_control.h"

namespace sky::game {

namespace {
constexpr float kPropRemovalSeconds = 5;  // a street prop the player knocks goes after this long

// Taken already this frame (destroyed at the frame's end).
bool Taken(const GameObject& pickup) { return pickup.pendingDestroy(); }
}  // namespace

HealthController::HealthController() {
  RegisterMethod("PlayerDead", [this] { PlayerDead(); });
  RegisterMethod("RecoverPlayer", [this] { RecoverPlayer(); });
}

void HealthController::Start() {
  anim = GetComponent<Animator>();
  control = GetComponent<ThirdPersonUserControl>();
  soundManager = scene().FindObjectOfType<SoundManger>();
  GlobalConstant::playerHealth = kFullHealth;
  GlobalConstant::isFastRunnig = false;
}

void HealthController::Update() {
  // Copied one way only: a value written to HP has no effect on health and is overwritten here.
  HP = GlobalConstant::playerHealth;
  // isDead keeps this to one pass: health that stays at 0 or falls further, say to -3, does not
  // repeat the death.
  if (GlobalConstant::playerHealth <= 0 && !isDead) {
    GlobalConstant::isGameOver = true;
    PlayerDead();
    isDead = true;
    if (auto* look = GetComponent<HeadLookController>()) look->setEnabled(false);
  }
}

void HealthController::PlayerDead() {
  if (Animator* a = anim.get()) a->SetBool("isDead", true);
  if (ThirdPersonUserControl* c = control.get()) c->setEnabled(false);
}

// Enables the animator, capsule and motor as well, though PlayerDead switches off only the input
// control, so it also restores parts that were disabled elsewhere.
void HealthController::RecoverPlayer() {
  if (Animator* a = anim.get()) a->setEnabled(true);
  if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->setEnabled(true);
  if (auto* motor = GetComponent<ThirdPersonCharacter>()) motor->setEnabled(true);
  if (ThirdPersonUserControl* c = control.get()) c->setEnabled(true);
}

void HealthController::OnTriggerEnter(Collider& volume) {
  GameObject& other = volume.gameObject();
  if (other.CompareTag("EnemyfightingOrgan") && GlobalConstant::isEnemyFight) {
    if (SoundManger* sounds = soundManager.get()) sounds->PlayerHitedSound();
    log::Debug("istriggerCall");
    GlobalConstant::playerHealth -= kFistDamage;
    // Only the effect depends on the pool and the template; without them the point of health is
    // still lost.
    if (WeaponSystem::Pool && bloodparticle) {
      const Transform& at = particlePos ? particlePos->transform() : transform();
      WeaponSystem::Pool->Spawn(bloodparticle, at.position(), at.rotation());
    }
  }
  // Destruction waits for the frame's end, so a second report of the same pickup can still arrive;
  // without this return one money pickup could pay twice.
  if (Taken(other)) return;
  if (other.CompareTag("healthBag") && GlobalConstant::playerHealth < kFullHealth) {
    GlobalConstant::playerHealth = kFullHealth;
    scene().Destroy(other);
  }
  if (other.CompareTag("staminaPickup") && GlobalConstant::playerStamina < kFullStamina) {
    // The HUD's stamina bar feeds the shared stamina every frame when it exists.
    GlobalConstant::playerStamina = kFullStamina;
    scene().Destroy(other);
  }
  if (other.CompareTag("money")) {
    Data& data = Data::Instance();
    // A balance of 100 and a drawn index of 1 gives 130. Range leaves out its upper bound of 3, so
    // the index stays inside the array.
    data.SetCoins(data.GetCoins() + coins[static_cast<size_t>(Random::Range(0, static_cast<int>(coins.size())))]);
    scene().Destroy(other);
  }
}

void HealthController::OnTriggerStay(Collider& volume) {
  if (volume.gameObject().CompareTag("GunShopingPoint")) GlobalConstant::isOnGunShopingPoint = true;
}

// OnTriggerStay sets the flag again while the counter's volume still overlaps, so leaving some
// other volume clears it only briefly.
void HealthController::OnTriggerExit(Collider&) { GlobalConstant::isOnGunShopingPoint = false; }

void HealthController::OnContactEnter(const Collision& contact) {
  GameObject* other = contact.gameObject;
  if (!other || !other->CompareTag("lightProps") || other->pendingDestroy()) return;
  log::Debug("IsCalllaing");
  scene().Destroy(*other, kPropRemovalSeconds);
}

}  // namespace sky::game
