/*
 * Keeps the shared shop-counter flag up to date from trigger callbacks.
 */
#include "game/player/gun_shop_point_watcher.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "game/base/global_constant.h"

namespace sky::game {

void GunShopingPointWatcher::OnTriggerStay(Collider& other) {
  if (other.gameObject().CompareTag("GunShopingPoint")) GlobalConstant::isOnGunShopingPoint = true;
}

// Leaving another volume while at the counter clears the flag only until the next stay callback.
void GunShopingPointWatcher::OnTriggerExit(Collider&) { GlobalConstant::isOnGunShopingPoint = false; }

}  // namespace sky::game
