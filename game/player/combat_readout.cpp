/*
 * Builds two text lines each frame from the shared counters in GlobalConstant; the player's weapon
 * controller is needed only to tell whether a launcher is in hand. Either text may be absent, and
 * the other still updates.
 */
#include "game/player/combat_readout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/base/global_constant.h"
#include "game/player/weapon_controller.h"
#include "game/player/weapon_launcher.h"

namespace sky::game {

void CombatReadout::LateUpdate() {
  if (Text* ammo = ammoText.get()) {
    // The search repeats each frame until a player's controller turns up; until then the readout
    // shows bullets.
    if (!weapons_)
      for (WeaponController* w : scene().FindObjectsOfType<WeaponController>())
        if (w->isPlayer) weapons_ = w;
    const WeaponLauncher* gun = weapons_ ? weapons_->current() : nullptr;
    const bool launcher = gun && gun->isLuncher;
    const int left = launcher ? GlobalConstant::luncerAmo : GlobalConstant::ammoCount;
    // Reloading comes first, so it hides the other states. The empty-gun flag alone is not enough:
    // once the count is above 0 the number shows again, even if the flag is still set.
    if (GlobalConstant::isReloadingTime)
      ammo->text = "Reloading";
    else if (GlobalConstant::isAmmoOut && left <= 0)
      ammo->text = "Out of ammo";  // a trigger pulled on an empty gun
    else if (launcher)
      ammo->text = "Rockets " + std::to_string(GlobalConstant::luncerAmo);
    else
      ammo->text = "Ammo " + std::to_string(GlobalConstant::ammoCount);
  }
  // Rounding up keeps a living player from reading 0: 0.4 shows as 1, while -5 shows as 0.
  if (Text* health = healthText.get())
    health->text = "Health " + std::to_string(static_cast<int>(std::ceil(std::max(GlobalConstant::playerHealth, 0.0f))));
}

}  // namespace sky::game
