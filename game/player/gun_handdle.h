// The player's trigger: reads the fire and switch-gun inputs and asks the weapon
// controller (found among its children at start) to fire or to switch.
//   touch:    "Fire1" held fires while a gun is drawn (release resets the first-shot
//             countdown), "switchGun" switches; a helicopter or missile trigger fires on
//             "MissileFire" held (helicopter gun only).
//   keyboard: V held fires while a gun is drawn (release resets the countdown), Q held switches; a helicopter
//             gun fires on V, a missile trigger on P.
// A controller whose object is hidden does not fire. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky::game {

class WeaponController;

class GunHanddle : public Component {
 public:
  static constexpr float kFirstShotDelay = 0.8f;  // seconds of countdown before a burst's first shot

  Ref<WeaponController> weapon;  // found among the children at start
  bool isMissile = false;        // this trigger fires missiles
  bool isHeliCopterGun = false;  // this trigger belongs to the helicopter gun

  void Start() override;
  void Update() override;

 private:
  void Launch();
  void Switch();
  void TouchStep();
  void KeyboardStep();
};

}  // namespace sky::game
