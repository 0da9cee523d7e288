/*
 * Steps a gearbox through references to the caller's own fields, so a change shows there at once.
 * A refused step returns before writing anything.
 */
#include "game/vehicles/gear_shift.h"

namespace sky::game {

namespace {

constexpr float kUpshiftHold = 1.0f;    // s before the next change after an upshift
constexpr float kDownshiftHold = 0.1f;  // s after a downshift

}  // namespace

bool ShiftGearUp(GearLever lever, int gearCount, bool automatic, float now) {
  if (now < lever.shiftDelay) return false;
  if (lever.currentGear >= gearCount - 1) return false;
  // Manual, from reverse, takes two calls: the first engages neutral with the index still 0, the
  // second reaches gear 1.
  if (!automatic && lever.currentGear == 0) {
    if (!lever.NeutralGear) {
      lever.NeutralGear = true;
    } else {
      lever.currentGear = 1;
      lever.NeutralGear = false;
    }
  } else {
    lever.currentGear += 1;
  }
  lever.shiftDelay = now + kUpshiftHold;
  return true;
}

bool ShiftGearDown(GearLever lever, bool automatic, float now) {
  if (now < lever.shiftDelay) return false;
  // Reverse is the bottom, but neutral shares index 0 and can still step down.
  if (lever.currentGear < 1 && !lever.NeutralGear) return false;
  if (!automatic && lever.currentGear == 0) {
    lever.NeutralGear = false;  // out of neutral into reverse
  } else if (!automatic && lever.currentGear == 1) {
    if (lever.NeutralGear) return false;
    lever.currentGear = 0;
    lever.NeutralGear = true;
  } else {
    lever.currentGear -= 1;
  }
  // A downshift at 10 s frees the lever at 10.1 s, an upshift at 11 s.
  lever.shiftDelay = now + kDownshiftHold;
  return true;
}

}  // namespace sky::game
