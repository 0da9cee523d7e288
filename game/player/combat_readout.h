// The fight's numbers on the screen until the full HUD comes: the ammunition of the gun
// in hand (rockets for the rocket launcher, bullets otherwise, "Reloading" while the clip
// reloads, "Out of ammo" once the trigger was pulled on an empty gun) and the player's health, refreshed every frame. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky {
class Text;
}

namespace sky::game {

class WeaponController;

class CombatReadout : public Component {
 public:
  Ref<Text> ammoText;    // "Ammo 146" / "Rockets 2" / "Reloading" / "Out of ammo"
  Ref<Text> healthText;  // "Health 98"

  void LateUpdate() override;  // after the frame's shots, so the count is this frame's

 private:
  Ref<WeaponController> weapons_;  // the player's guns, found when first needed
};

}  // namespace sky::game
