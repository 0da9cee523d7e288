// The gear lever cars and motorbikes share: one step up or down the gear list, through
// neutral between reverse (gear 0) and first on a manual gearbox, and a hold after each
// change before the next is taken. The callers keep their own fields and set their own
// `shiftTime` when a change is taken. Main thread only.
#pragma once

namespace sky::game {

// The fields of a gearbox the lever moves.
struct GearLever {
  int& currentGear;    // index into the gear list; 0 is reverse
  bool& NeutralGear;   // neutral engaged (manual gearbox)
  float& shiftDelay;   // level time before which no change is taken
};

// `now` is the level time. Each returns true when it took a change (neutral counts).
bool ShiftGearUp(GearLever lever, int gearCount, bool automatic, float now);
bool ShiftGearDown(GearLever lever, bool automatic, float now);

}  // namespace sky::game
