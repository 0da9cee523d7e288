// Tells the game whether the player stands at a gun shop's counter: while a volume tagged
// "GunShopingPoint" overlaps the player's shapes, GlobalConstant::isOnGunShopingPoint is
// true; leaving any trigger volume (not only the shop's) clears it, as the HUD and the
// store expect. Sits on the player's root. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class GunShopingPointWatcher : public Component {
 public:
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace sky::game
