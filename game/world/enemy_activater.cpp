#include "game/world/enemy_activater.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/world/ai_character_control.h"
#include "game/world/ai_vehicle.h"
#include "game/world/kill_status_update.h"

namespace sky::game {

void EnemyActivater::OnEnable() {
  if (started_) return;
  started_ = true;
  volume_ = GetComponent<SphereCollider>();
  StartRoutine(waitToActiveEnemies());
}

Routine EnemyActivater::waitToActiveEnemies() {
  co_await WaitForSeconds(kShowGroupDelay);
  if (GameObject* group = PoliceParent.get()) group->SetActive(true);
}

void EnemyActivater::OnTriggerEnter(Collider& other) {
  if (nearObjController.empty()) return;
  if (volume_ && !volume_->enabled()) return;
  // The car's body may carry the tag and the traffic component for all its shapes.
  GameObject& object = other.gameObject();
  GameObject* owner = other.attachedRigidbody() ? &other.attachedRigidbody()->gameObject() : &object;
  if (object.CompareTag("Vehicle") || owner->CompareTag("Vehicle")) {
    log::Debug("Vehicle........Tag=" + owner->tag());
    const AIVehicle* car = owner->GetComponent<AIVehicle>();
    if (car && car->vehicleStatus == VehicleStatus::Player) WakeTheList();
    return;
  }
  if (object.CompareTag("Player") || owner->CompareTag("Player")) {
    log::Debug("Player........Tag=" + owner->tag());
    WakeTheList();
    return;
  }
  if (object.CompareTag("PlayerHeli") || owner->CompareTag("PlayerHeli")) {
    log::Debug("playerHeli........Tag=" + owner->tag());
    WakeTheList();
  }
}

void EnemyActivater::WakeTheList() {
  if (volume_) volume_->setEnabled(false);
  if (wakings_ > 0) return;  // several shapes of one car can enter in the same step
  ++wakings_;
  for (Ref<AICharacterControl>& entry : nearObjController) {
    // A guard shot before the zone woke is gone (or dying): nothing to wake.
    AICharacterControl* guard = entry.get();
    if (!guard || guard->dead()) continue;
    guard->activeEnemy = true;
    if (auto* tally = guard->GetComponent<KillStatusUpdate>())
      if (GameObject* arrow = tally->arrowObj.get()) arrow->SetActive(true);
  }
}

}  // namespace sky::game
