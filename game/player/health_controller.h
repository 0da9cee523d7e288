// The player's health: keeps GlobalConstant::playerHealth for the play, takes a point per
// enemy fist contact while an enemy attacks ("EnemyfightingOrgan" while isEnemyFight),
// ends the play once when health reaches 0 (isGameOver, animation "isDead", input off),
// collects the pickups the player walks into and tells the game whether the player stands
// at a gun shop counter.
//   "healthBag"      health to 100 and the bag goes; at full health it stays
//   "staminaPickup"  stamina to 100 and the drink goes; at full stamina it stays
//   "money"          "coins" + 20, 30 or 40 (equal chance) and the pickup goes
//   "GunShopingPoint" while inside: isOnGunShopingPoint; leaving any volume clears it
// A pickup pays once: one taken this frame (going at the frame's end) is not taken again,
// whatever number of the player's shapes reports it. Sits on the player's root, whose
// body hears each volume once. Main thread only.
#pragma once

#include <array>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"

namespace sky {
class Animator;
}

namespace sky::game {

class SoundManger;
class ThirdPersonUserControl;

class HealthController : public Component {
 public:
  static constexpr float kFullHealth = 100;
  static constexpr float kFullStamina = 100;
  static constexpr float kFistDamage = 1;  // health per enemy fist contact

  float HP = kFullHealth;                     // mirror of GlobalConstant::playerHealth, every frame
  const Template* bloodparticle = nullptr;    // blood effect for a fist hit
  Ref<GameObject> particlePos;                // where it goes (the player's root when empty)

  HealthController();
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnContactEnter(const Collision& contact) override;

  void PlayerDead();
  void RecoverPlayer();

  bool dead() const { return isDead; }

 private:
  std::array<int, 3> coins{20, 30, 40};  // what a money pickup may pay
  bool isDead = false;                    // death has been handled
  Ref<SoundManger> soundManager;
  Ref<Animator> anim;
  Ref<ThirdPersonUserControl> control;
};

}  // namespace sky::game
