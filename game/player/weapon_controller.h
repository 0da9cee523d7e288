// A character's guns: its launchers by gun index (the same index as
// GlobalConstant::CurrrentGun and the player's gun models), the current one, firing it and
// switching between them. Every frame it makes the current launcher the only active one,
// reselects the first gun when the player has just drawn a gun, and, on the player's own
// controller only, fires while the on-screen fire button is held. Switching steps through
// every launcher in the shooting mode and for other characters, and through the owned-gun
// list ("PurchasedItem") in free play. Gun indices outside the launcher list are ignored
// (the first gun is taken instead). The player's current launcher is turned every frame
// towards the point under the crosshair. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky::game {

class WeaponLauncher;

class WeaponController : public Component {
 public:
  std::vector<Ref<WeaponLauncher>> WeaponLists;  // launchers by gun index
  int CurrentWeapon = 0;                          // the current gun index
  bool isPlayer = false;                          // the player's controller
  bool isHeli = false;                            // the helicopter's controller
  bool HideNoUse = false;                         // hide the launchers not in use
  bool ShowCrosshair = true;                      // copied to every launcher at start

  void Start() override;
  void Update() override;

  // The current launcher attempts one shot.
  void LaunchWeapon();
  // Enemies: nothing during a guide text; else gun `index` becomes current and attempts one shot.
  void LaunchWeapon(int index);
  void SwitchWeapon();

  WeaponLauncher* current() const;

 private:
  bool Valid(int index) const { return index >= 0 && index < static_cast<int>(WeaponLists.size()); }
  void Select(int index);
  // The player's gun points where the crosshair is, so its projectiles fly there.
  void AimAtCrosshair(WeaponLauncher& launcher);
  int p = 0;  // position in the cycle the switch steps through
};

}  // namespace sky::game
