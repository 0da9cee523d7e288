#include "game/player/gun_handdle.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "game/base/global_constant.h"
#include "game/player/control_scheme.h"
#include "game/player/weapon_controller.h"

namespace sky::game {

void GunHanddle::Start() {
  if (!weapon) weapon = gameObject().GetComponentInChildren<WeaponController>(true);
}

void GunHanddle::Update() {
  switch (CurrentControlMode()) {
    case ControlMode::touch: TouchStep(); break;
    case ControlMode::simple: KeyboardStep(); break;
  }
}

void GunHanddle::Launch() {
  // A hidden gun does not fire: the player's own guns are put away in the helicopter (where
  // V fires the helicopter's guns), and a shot from the cabin would strike the helicopter.
  if (WeaponController* w = weapon.get(); w && w->gameObject().activeInHierarchy()) w->LaunchWeapon();
}

void GunHanddle::Switch() {
  if (WeaponController* w = weapon.get()) w->SwitchWeapon();
  GlobalConstant::isSwitchButtonPress = true;
}

void GunHanddle::TouchStep() {
  if (isHeliCopterGun || GlobalConstant::IsPlayerInHeli || isMissile) {
    if (isHeliCopterGun && Input::GetButton("MissileFire")) Launch();
    return;
  }
  if (!GlobalConstant::isShootControlOn) return;
  if (Input::GetButton("Fire1")) {
    log::Debug("Shoot");
    GlobalConstant::isShooting = true;
    Launch();
  } else {
    GlobalConstant::firtFireTime = kFirstShotDelay;
    GlobalConstant::isShooting = false;
  }
  if (Input::GetButtonDown("switchGun")) Switch();
}

void GunHanddle::KeyboardStep() {
  if (isHeliCopterGun || GlobalConstant::IsPlayerInHeli || isMissile) {
    if (Input::GetKey(isMissile ? KeyCode::P : KeyCode::V)) {
      log::Debug("HeliIsFirring......");
      Launch();
    }
  } else if (Input::GetKey(KeyCode::V) && GlobalConstant::isShootControlOn) {
    // A gun fires only when drawn: with fists up V does nothing here.
    Launch();
  } else {
    GlobalConstant::firtFireTime = kFirstShotDelay;
  }
  if (Input::GetKey(KeyCode::Q)) Switch();
}

}  // namespace sky::game
