/*
 * Settles every frame which launcher of a character is current, marks that one active, turns the
 * player's gun onto the view's aim point and passes a held fire button on as a shot attempt. On
 * the player's controller the gun index is shared through GlobalConstant::CurrrentGun, and a valid
 * shared index wins over CurrentWeapon at the next Update, so a lasting change has to write both.
 */
#include "game/player/weapon_controller.h"

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_queries.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/game_object.h"
#include "game/base/data.h"
#include "game/base/global_constant.h"
#include "game/core/game_control.h"
#include "game/player/weapon_launcher.h"

namespace sky::game {

namespace {
constexpr float kAimReach = 500;           // metres: the aim point when the view hits nothing
constexpr float kMinAimDistance = 0.01f;   // metres
}  // namespace

void WeaponController::Start() {
  for (const Ref<WeaponLauncher>& launcher : WeaponLists)
    if (WeaponLauncher* l = launcher.get()) l->ShowCrosshair = ShowCrosshair;
  if (!Valid(CurrentWeapon)) CurrentWeapon = 0;
}

// Null for an index outside the list and for an empty entry, so callers test the result before
// use.
WeaponLauncher* WeaponController::current() const { return Valid(CurrentWeapon) ? WeaponLists[CurrentWeapon].get() : nullptr; }

void WeaponController::Update() {
  // Enemy guns are kept out, or their controllers would overwrite the flag set for the player's
  // gun.
  if (WeaponLauncher* now = current(); now && !now->isAIWeapon) GlobalConstant::isPistol = now->ispistol;
  for (const Ref<WeaponLauncher>& launcher : WeaponLists)
    if (WeaponLauncher* l = launcher.get()) l->OnActive = false;
  if (isPlayer && GlobalConstant::isChangeControllToFire) {
    GlobalConstant::isChangeControllToFire = false;
    int first = 0;
    if (!GlobalConstant::isShootingMode) {
      const std::vector<int32_t> owned = Data::Instance().GetPurchaseItemList();
      if (!owned.empty()) first = owned.front();
    }
    CurrentWeapon = Valid(first) ? first : 0;
    GlobalConstant::CurrrentGun = CurrentWeapon;
    // p is a position in the owned list, not a gun index: with guns {2, 4} owned, drawing takes
    // gun 2 and the next switch moves p to 1, gun 4.
    p = 0;
  } else if (isPlayer && GlobalConstant::CurrrentGun != CurrentWeapon && Valid(GlobalConstant::CurrrentGun)) {
    // The player's input picks guns too (the touch button that draws a gun): the shared
    // index leads.
    CurrentWeapon = GlobalConstant::CurrrentGun;
  }
  if (WeaponLauncher* now = current()) {
    now->OnActive = true;
    // Done before the shot below, because an unaided projectile leaves along the launcher's
    // forward axis.
    if (isPlayer && !isHeli) AimAtCrosshair(*now);
  }
  // Only the player's own guns answer the on-screen fire button.
  if (isPlayer && GameControl::isShooting) LaunchWeapon();
}

void WeaponController::AimAtCrosshair(WeaponLauncher& launcher) {
  const Camera* camera = Camera::main();
  if (!camera) return;
  const Transform& eye = camera->transform();
  // What the camera's aim test would hit, else a point far down the view.
  const auto hit = Physics::Raycast(eye.position(), eye.forward(), kAimReach);
  const Vec3 aim = hit ? hit->point : eye.position() + eye.forward() * kAimReach;
  // Measured from the gun, not the eye: where the two stand apart, copying the view's rotation
  // would send shots past the crosshair point.
  const Vec3 along = aim - launcher.transform().position();
  if (along.magnitude() > kMinAimDistance) launcher.transform().setRotation(Quat::LookRotation(along));
}

void WeaponController::LaunchWeapon() {
  if (WeaponLauncher* now = current()) now->Shoot();
}

void WeaponController::LaunchWeapon(int index) {
  if (GlobalConstant::isguide) return;
  if (!Valid(index)) return;
  CurrentWeapon = index;
  LaunchWeapon();
}

void WeaponController::SwitchWeapon() {
  if (WeaponLists.empty()) return;
  int next = 0;
  if (GlobalConstant::isShootingMode || !isPlayer) {
    p = (p + 1) % static_cast<int>(WeaponLists.size());
    next = p;
  } else {
    const std::vector<int32_t> owned = Data::Instance().GetPurchaseItemList();
    if (owned.empty()) {
      p = 0;
    } else {
      p = (p + 1) % static_cast<int>(owned.size());
      next = owned[static_cast<size_t>(p)];
    }
  }
  if (!Valid(next)) {
    log::Warning("WeaponController: no launcher for gun " + std::to_string(next) + "; gun 0 taken");
    next = 0;
  }
  Select(next);
  // Without this the player's Update would see the old shared index and bring the old gun back.
  GlobalConstant::CurrrentGun = next;
}

void WeaponController::Select(int index) {
  CurrentWeapon = index;
  for (int i = 0; i < static_cast<int>(WeaponLists.size()); ++i) {
    WeaponLauncher* l = WeaponLists[static_cast<size_t>(i)].get();
    if (!l) continue;
    l->OnActive = i == index;
    // Only the children are hidden; the launcher's own object stays as it is.
    if (HideNoUse)
      for (Transform* part : l->transform().children()) part->gameObject().SetActive(i == index);
  }
}

}  // namespace sky::game
