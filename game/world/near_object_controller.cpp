#include "game/world/near_object_controller.h"

#include "game/base/global_constant.h"
#include "game/world/ai_character_control.h"

namespace sky::game {

void NearObjectController::OnEnable() {
  GlobalConstant::runOnFire = false;
  StartRoutine(Check());
}

Routine NearObjectController::Check() {
  for (;;) {
    if (!nearObjects.empty()) {
      if (GlobalConstant::runOnFire) IsFire();
      if (GlobalConstant::policeManActive) PoliceManFire();
    }
    co_await WaitForSeconds(kCheckPeriod);
  }
}

void NearObjectController::ReactAll() {
  // Each enabled character reacts and leaves the list; disabled ones stay; those gone are
  // skipped (and kept, so a list of the dead still answers the alarms first).
  std::vector<Ref<AICharacterControl>> kept;
  for (Ref<AICharacterControl>& entry : nearObjects) {
    AICharacterControl* c = entry.get();
    if (c && c->enabled()) {
      c->RunOnFire();
      continue;
    }
    kept.push_back(entry);
  }
  nearObjects = std::move(kept);
}

void NearObjectController::IsFire() {
  ReactAll();
  GlobalConstant::runOnFire = false;
}

void NearObjectController::PoliceManFire() {
  ReactAll();
  GlobalConstant::policeManActive = false;
}

}  // namespace sky::game
