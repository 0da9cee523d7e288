/*
 * Polls the person's hit points and turns the first frame at 0 or below into at most one addition
 * to the shared GlobalConstant::totalKill. The isRun flag is set before the mission is examined,
 * so a death that does not count is not looked at again. The saved mission number picks both who
 * counts and which MissionEnemy entry is the target.
 */
#include "game/world/kill_status_update.h"

#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/base/global_constant.h"
#include "game/base/status_in_game.h"

namespace sky::game {

void KillStatusUpdate::Start() {
  isRun = false;
  if (!status) status = GetComponent<StatusInGame>();
}

void KillStatusUpdate::Update() {
  const StatusInGame* s = status.get();
  if (!s || s->hp > 0 || isRun) return;
  isRun = true;
  const int n = PreferenceStore::Instance().GetInt("mission", 0);
  const bool police = n == 1 || n == 2 || n == 5;
  const bool anyone = n == 3 || n == 4 || (n >= 6 && n <= 9);
  if (!((police && policeman) || (anyone && (civilin || policeman)))) return;
  if (GameObject* arrow = arrowObj.get()) arrow->SetActive(false);
  if (n == 4) log::Debug("killl");
  // A mission number outside the table gives target 0 instead of reading past its end.
  const int target = n >= 0 && n < static_cast<int>(MissionEnemy.size()) ? MissionEnemy[static_cast<size_t>(n)] : 0;
  int& tally = GlobalConstant::totalKill;
  if (n == 1 || n == 2 || n == 5 || n == 6 || n == 7) {
    if (tally < target) {
      tally += 1;
      log::Debug("mission" + std::to_string(n));
    }
  } else if (n == 9) {
    if (tally < target) tally += 1;
  } else if (n == 3 || n == 4) {
    if (tally < target && GlobalConstant::hitWithCar) {
      // Clearing the flag spends the car hit, so one hit counts one death.
      GlobalConstant::hitWithCar = false;
      tally += 1;
      log::Debug("mission" + std::to_string(n));
    }
  } else if (n == 8) {
    if (tally <= target) {
      tally += 1;
      log::Debug("mission8");
    }
  }
  // The kill achievements come with the achievements' tally.
}

}  // namespace sky::game
