/*
 * Arms on enable, disarms on disable, and in between lets one qualifying contact condemn the
 * vehicle through its StatusInGame.
 */
#include "game/vehicles/fly_crash.h"

#include "engine/core/log.h"
#include "engine/physics/collision.h"
#include "game/core/game_control.h"

namespace sky::game {

void ExplosionOnFlyCollision::Start() {
  if (!status) status = GetComponent<StatusInGame>();
}

void ExplosionOnFlyCollision::OnEnable() {
  isWorking = true;
  log::Debug("IsActive.............");
}

void ExplosionOnFlyCollision::OnDisable() {
  log::Debug("IsDeactive.............");
  isWorking = false;
}

void ExplosionOnFlyCollision::OnContactEnter(const Collision& contact) {
  if (!isWorking || !GameControl::FlyinControlOn || !contact.gameObject) return;
  const GameObject& other = *contact.gameObject;
  if (!other.CompareTag("scene") && !other.CompareTag("Building")) return;
  // Overwrites the hit points instead of subtracting, so one strike is enough at any health and a
  // repeated contact changes nothing more.
  if (StatusInGame* hp = status.get()) hp->hp = -1;
}

}  // namespace sky::game
