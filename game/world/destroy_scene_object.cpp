/*
 * Keeps the manager's population counts in step with objects that leave. Distance removal in
 * Update, outside callers and OnDestroy all go through CountOff, whose flag lets only the first
 * call lower a count.
 */
#include "game/world/destroy_scene_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/math/vec.h"
#include "engine/scene/scene.h"
#include "game/world/ai_contoller.h"

namespace sky::game {

bool DestroySceneObject::CountOff() {
  if (countedOff_) return false;
  // Set before the checks below, so a call made while neither `human` nor `vehicle` is set uses up
  // the one chance to count.
  countedOff_ = true;
  AIContoller* m = AIContoller::manager;
  if (!m || !(human || vehicle)) return false;
  if (human) m->currentHumans = std::max(0, m->currentHumans - 1);
  if (vehicle) m->currentVehicles = std::max(0, m->currentVehicles - 1);
  return true;
}

bool DestroySceneObject::CountOff(GameObject& object) {
  DestroySceneObject* d = object.GetComponent<DestroySceneObject>();
  return d && d->CountOff();
}

void DestroySceneObject::Update() {
  // This and `isStaticMan` stop only the distance removal; OnDestroy still counts the object off.
  if (isAuto) return;
  const AIContoller* m = AIContoller::manager;
  if (!m || !m->player) return;
  if (isStaticMan) return;
  if (Distance(transform().position(), m->player->transform().position()) <= clearDistance) return;
  GameObject* target = myRoot.get();
  if (!target) {
    if (!warnedRoot_) log::Warning("DestroySceneObject on \"" + name() + "\": no myRoot; the object itself goes");
    warnedRoot_ = true;
    target = &gameObject();
  }
  // Counted off now, so a copy waiting for the end of the frame is not counted again.
  CountOff();
  scene().Destroy(*target);
}

void DestroySceneObject::OnDestroy() { CountOff(); }

}  // namespace sky::game
