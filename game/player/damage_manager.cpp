/*
 * Takes hit points off an object for either form of the "ApplyDamage" message and runs its death
 * once they are used up. Both handlers share HP and the dead_ flag and both end in Dead(), which
 * handles the kill count, the effect, the "OnDead" message and the removal, in that order.
 */
#include "game/player/damage_manager.h"

#include <functional>

#include "engine/scene/scene.h"
#include "game/base/global_constant.h"
#include "game/base/object_pool.h"
#include "game/player/damage_pack.h"
#include "game/player/effect_spawn.h"

namespace sky::game {

DamageManager::DamageManager() {
  OnMessage<DamagePack>("ApplyDamage", std::function<void(const DamagePack&)>([this](const DamagePack& p) { ApplyDamage(p); }));
  OnMessage<int>("ApplyDamage", std::function<void(const int&)>([this](const int& d) { ApplyDamage(d); }));
}

void DamageManager::OnCreate() { objPool = GetComponent<ObjectPool>(); }

void DamageManager::ApplyDamage(const DamagePack& pack) {
  if (dead_ || HP <= 0) return;
  LatestHit = pack.Owner;
  HP -= pack.Damage;
  if (HP < 1) {
    Dead();
    // The traffic manager's live count: the traffic issue hooks in here.
    if (isVehicle && !isRun) isRun = true;
  }
}

void DamageManager::ApplyDamage(int damage) {
  if (dead_ || HP <= 0) return;
  HP -= damage;
  if (HP <= 0) Dead();
}

void DamageManager::Dead() {
  if (dead_) return;
  // Set before the message goes out, so an "OnDead" listener that calls back into Dead() or
  // ApplyDamage() returns at once.
  dead_ = true;
  if (isDeadCount) GlobalConstant::totalKill += 1;
  const Transform& t = transform();
  SpawnEffect(scene(), Effect, t.position(), t.rotation(), 0);
  GameObject& self = gameObject();
  SendMessage(self, "OnDead");
  if (ObjectPool* record = objPool.get()) {
    record->Destroying();
    dead_ = false;  // a pooled holder comes back alive with its next spawn
  } else {
    scene().Destroy(self);
  }
}

}  // namespace sky::game
