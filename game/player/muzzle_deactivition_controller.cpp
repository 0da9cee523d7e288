#include "game/player/muzzle_deactivition_controller.h"

#include "engine/scene/game_object.h"

namespace sky::game {

MuzzleDeactivitionController::MuzzleDeactivitionController() {
  RegisterMethod("Hide", [this] { gameObject().SetActive(false); });
}

void MuzzleDeactivitionController::OnEnable() {
  // Scheduled calls run while the object is hidden, so the hide always comes.
  CancelInvoke("Hide");
  Invoke("Hide", fireRateTime);
}

}  // namespace sky::game
