// The gearbox: every gear change by hand and automatic, from a table, and the hold after
// a change (1 s after an upshift, 0.1 s after a downshift).
#include <gtest/gtest.h>

#include "tests/game/vehicles/vehicle_fixture.h"

namespace sky::game::test {
namespace {

enum class Shift { Up, Down };

// Neutral is a flag beside the gear number, not a gear of its own, and gear 0 is reverse. By hand,
// down from first gives gear 0 with the flag set, and down again clears the flag and leaves
// reverse. The automatic box goes straight from 1 to 0.
struct GearCase {
  const char* what;
  bool automatic;
  int gear;       // before
  bool neutral;   // before
  Shift shift;
  int gearAfter;
  bool neutralAfter;
};

const GearCase kCases[] = {
    {"manual reverse up engages neutral", false, 0, false, Shift::Up, 0, true},
    {"manual neutral up is first gear", false, 0, true, Shift::Up, 1, false},
    {"manual third up is fourth", false, 3, false, Shift::Up, 4, false},
    {"manual top gear stays", false, 5, false, Shift::Up, 5, false},
    {"manual neutral down is reverse", false, 0, true, Shift::Down, 0, false},
    {"manual reverse down stays", false, 0, false, Shift::Down, 0, false},
    {"manual first down is neutral", false, 1, false, Shift::Down, 0, true},
    {"manual first in neutral down stays", false, 1, true, Shift::Down, 1, true},
    {"manual third down is second", false, 3, false, Shift::Down, 2, false},
    {"automatic reverse up is first", true, 0, false, Shift::Up, 1, false},
    {"automatic first down is reverse", true, 1, false, Shift::Down, 0, false},
    {"automatic reverse down stays", true, 0, false, Shift::Down, 0, false},
    {"automatic top gear stays", true, 5, false, Shift::Up, 5, false},
};

class GearboxTest : public VehicleTest {
 protected:
  // A bare controller without the rest of a car. Six ratios make gear 5 the top one, which the
  // "top gear stays" rows rely on, and index 0 is negative for reverse.
  VehicleControl& Box(bool automatic) {
    GameObject& o = scene->CreateObject("gearbox");
    auto& box = o.AddComponent<VehicleControl>();
    box.carSetting.automaticGear = automatic;
    box.carSetting.gears = {-3, 3.2f, 2.2f, 1.6f, 1.2f, 1.0f};
    return box;
  }
};

TEST_F(GearboxTest, EveryChangeOfTheTable) {
  for (const GearCase& c : kCases) {
    VehicleControl& box = Box(c.automatic);
    box.currentGear = c.gear;
    box.NeutralGear = c.neutral;
    // No hold may be pending, or the change would be refused and the row would test the delay
    // instead.
    box.shiftDelay = 0;
    if (c.shift == Shift::Up) box.ShiftUp();
    else box.ShiftDown();
    EXPECT_EQ(box.currentGear, c.gearAfter) << c.what;
    EXPECT_EQ(box.NeutralGear, c.neutralAfter) << c.what;
  }
}

// Counted from the upshift, the tries come at 0.9 s (refused), 1.1 s (taken), 1.16 s (refused) and
// 1.22 s (taken). A refused try must not restart the hold, or the one at 1.1 s would fail too. The
// length depends on the change last made, not on the one asked for.
TEST_F(GearboxTest, AChangeHoldsTheNextOneBack) {
  VehicleControl& box = Box(true);
  box.currentGear = 2;
  box.ShiftUp();
  ASSERT_EQ(box.currentGear, 3);
  Seconds(0.9f);
  box.ShiftDown();
  EXPECT_EQ(box.currentGear, 3) << "within a second of an upshift";
  Seconds(0.2f);
  box.ShiftDown();
  EXPECT_EQ(box.currentGear, 2);
  Seconds(0.06f);
  box.ShiftDown();
  EXPECT_EQ(box.currentGear, 2) << "within 0.1 s of a downshift";
  Seconds(0.06f);
  box.ShiftUp();
  EXPECT_EQ(box.currentGear, 3);
}

TEST_F(GearboxTest, AnEmptyGearListDrivesNothingAndBreaksNothing) {
  VehicleControl& box = Box(true);
  // With no ratios left, neither shifting nor reading the ratio has an entry to use, and the ratio
  // has to come out as 0.
  box.carSetting.gears.clear();
  box.ShiftUp();
  box.ShiftDown();
  EXPECT_EQ(box.gearRatio(), 0);
}

}  // namespace
}  // namespace sky::game::test
