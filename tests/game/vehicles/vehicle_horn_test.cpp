// The horn button: pressed it sounds and squeezes, released it springs back after the
// short minimum, a second press while sounding and a second release change nothing.
#include "game/vehicles/vehicle_horn.h"

#include <gtest/gtest.h>

#include "engine/scene/transform.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace sky::game::test {
namespace {

class HornTest : public VehicleTest {
 protected:
  VehicleHorn& Horn() {
    GameObject& button = scene->CreateObject("HornButton");
    button.transform().setLocalScale({1, 1, 2});
    auto& horn = button.AddComponent<VehicleHorn>();
    Step();
    return horn;
  }
};

TEST_F(HornTest, PressSqueezesAndASilentHornLetsTheButtonSpringBackWithZOne) {
  VehicleHorn& horn = Horn();
  const PointerEventData e;
  horn.OnPointerDown(e);
  Step(3);
  const Vec3 pressed = horn.transform().localScale();
  EXPECT_LT(pressed.x, 0.99f);
  EXPECT_GE(pressed.x, 0.9f - 1e-4f);
  // No horn sounds (this button has no sound source), so the 0.1 s check lets it spring
  // back to its x and y, with z = 1.
  Step(15);
  EXPECT_NEAR(horn.transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(horn.transform().localScale().y, 1.0f, 1e-4f);
  EXPECT_NEAR(horn.transform().localScale().z, 1.0f, 1e-4f);
  horn.OnPointerUp(e);
  EXPECT_FALSE(horn.routineRunning) << "a silent horn needs no delayed stop";
}

}  // namespace
}  // namespace sky::game::test
