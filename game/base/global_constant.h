// The one process-wide record of game state that gameplay components share: the
// player's health and ammunition, control state, what the player rides, pause, game over
// and success, the chosen mode and a few counters. Components read and write the fields
// in place. The record is set to its initial values once, at start, and scene loads do not
// reset it; components that need a clean value assign it when they start.
// Main thread only.
#pragma once

#include <string_view>
#include <variant>

namespace sky::game {

// type, name, initial value, in declared order.
#define SKYLINE_GLOBAL_CONSTANT_FIELDS(X) \
  X(bool, isAttack, false) \
  X(bool, shootPos, false) \
  X(float, firtFireTime, 0.8f) \
  X(float, playerHealth, 100.0f) \
  X(float, enemyHealth, 100.0f) \
  X(float, HpDecRatioPlayer, 2.0f) \
  X(float, hitPower, 5.0f) \
  X(bool, isGameOver, false) \
  X(bool, runOnFire, false) \
  X(bool, isShootControlOn, false) \
  X(bool, isPistol, false) \
  X(int, CurrrentGun, 0) \
  X(bool, isSwitchButtonPress, false) \
  X(bool, isReloadingTime, false) \
  X(bool, isEnemyFight, false) \
  X(bool, isFastRunnig, false) \
  X(float, playerStamina, 0.0f) \
  X(bool, isOnGunShopingPoint, false) \
  X(bool, isbuyItem, false) \
  X(int, ammoCount, 0) \
  X(bool, isAmmoOut, false) \
  X(bool, isguide, false) \
  X(bool, isChangeControllToFire, false) \
  X(bool, isPause, false) \
  X(bool, isOnVehicle, false) \
  X(bool, isHumanFireOnCar, false) \
  X(bool, isFireing, false) \
  X(bool, inCar, false) \
  X(bool, isGunStor, false) \
  X(int, watchVideo, 1) \
  X(bool, policeManActive, false) \
  X(bool, isOnBike, false) \
  X(bool, passengerInCar, false) \
  X(bool, isTagChanged, false) \
  X(bool, isSwmming, false) \
  X(bool, isWalkOnWater, false) \
  X(bool, isPowerShifting, false) \
  X(bool, isBicepEquipment, false) \
  X(bool, isWeightEquipment, false) \
  X(bool, isCarInWater, false) \
  X(int, luncerAmo, 0) \
  X(bool, IsPlayerInHeli, false) \
  X(bool, isDrivingMode, false) \
  X(bool, isShootingMode, false) \
  X(bool, isChallangesMode, false) \
  X(int, currentLevel, 0) \
  X(int, totalKill, 0) \
  X(int, targetKill, 0) \
  X(bool, isSucess, false) \
  X(float, timelevel, 0.0f) \
  X(float, flySliderValue, 0.0f) \
  X(bool, isHeliPowerShifting, false) \
  X(float, heliShiftValueUI, 0.0f) \
  X(int, selectCarIndex, 0) \
  X(bool, isHeliBoostOn, false) \
  X(bool, isShooting, false) \
  X(bool, isAtLondonEye, false) \
  X(bool, hitWithCar, false) \
  X(int, notificationCount, 0) \
  X(int, money, 0) \
  X(bool, isGuidePanel, true)

struct GlobalConstant {
#define SKYLINE_DECLARE_FIELD(type, name, initial) static type name;
  SKYLINE_GLOBAL_CONSTANT_FIELDS(SKYLINE_DECLARE_FIELD)
#undef SKYLINE_DECLARE_FIELD

  // Every field with its name, in declared order (the state dump lists them).
  using FieldPointer = std::variant<bool*, int*, float*>;
  template <typename Visitor>
  static void ForEachField(Visitor&& visit) {
#define SKYLINE_VISIT_FIELD(type, name, initial) visit(std::string_view(#name), FieldPointer(&name));
    SKYLINE_GLOBAL_CONSTANT_FIELDS(SKYLINE_VISIT_FIELD)
#undef SKYLINE_VISIT_FIELD
  }

  // Back to the initial values, as in a fresh process (tests only: the game never resets it).
  static void ResetToInitialValues();
};

}  // namespace sky::game
