// The bicycle's on-screen buttons held by fingers and the mouse through the UI's pointer
// events.
#include "game/core/mobile_button_handler.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_support.h"

namespace sky::game {
namespace {

// Builds pedals on a canvas and feeds them touches or mouse presses. A handler's buttonPressed
// holds its direction while a pointer is down on it and 0 otherwise, so each test reads that one
// field.
class MobileButtons : public test::UiTest {
 protected:
  MobileButtonHandler& AddPedal(Canvas& canvas, const char* name, Vec2 centre, int direction) {
    Image& image = ui::CreateImage(canvas.gameObject(), name);
    ui::RectOf(image.gameObject()).Anchor({0, 0}, centre, {120, 120});
    // With the pivot in the middle, centre is the middle of the 120 by 120 square: the forward
    // pedal at (1100, 200) spans x 1040 to 1160 and y 140 to 260.
    ui::RectOf(image.gameObject()).pivot = {0.5f, 0.5f};
    auto& handler = image.gameObject().AddComponent<MobileButtonHandler>();
    handler.direction = direction;
    return handler;
  }
  // Each FingerDown or FingerUp in the tests is followed by one call of this before buttonPressed
  // is checked.
  void FingerFrame() {
    Touches::BeginFrame();
    Frame();
  }
};

TEST_F(MobileButtons, EachFingerHoldsItsButtonUntilLifted) {
  Canvas& canvas = ui::CreateCanvas(scene(), "BicycleControl");
  MobileButtonHandler& forward = AddPedal(canvas, "forward", {1100, 200}, 1);
  MobileButtonHandler& left = AddPedal(canvas, "left", {150, 200}, -1);
  Frame();
  const Vec2 f = PointerAt(ui::RectOf(forward.gameObject()));
  const Vec2 l = PointerAt(ui::RectOf(left.gameObject()));

  Touches::FingerDown(0, f);
  FingerFrame();
  EXPECT_EQ(forward.buttonPressed, 1);
  EXPECT_EQ(left.buttonPressed, 0);

  // Finger 0 stays down while finger 1 lands, so each handler has to follow its own pointer.
  Touches::FingerDown(1, l);
  FingerFrame();
  EXPECT_EQ(forward.buttonPressed, 1) << "two fingers hold two buttons";
  EXPECT_EQ(left.buttonPressed, -1);

  // Lifting finger 0 must release only the forward pedal; left stays at -1 until its own finger
  // goes up.
  Touches::FingerUp(0, f);
  FingerFrame();
  EXPECT_EQ(forward.buttonPressed, 0);
  EXPECT_EQ(left.buttonPressed, -1);
  Touches::FingerUp(1, l);
  FingerFrame();
  EXPECT_EQ(left.buttonPressed, 0);

  // The mouse holds one the same way; a press beside every button holds none.
  MouseDown(f);
  EXPECT_EQ(forward.buttonPressed, 1);
  MouseUp(f);
  EXPECT_EQ(forward.buttonPressed, 0);
  MouseDown({640, 600});
  EXPECT_EQ(forward.buttonPressed, 0);
  EXPECT_EQ(left.buttonPressed, 0);
  MouseUp({640, 600});
}

TEST_F(MobileButtons, AButtonHiddenWhileHeldLetsGo) {
  Canvas& canvas = ui::CreateCanvas(scene(), "BicycleControl");
  MobileButtonHandler& sprint = AddPedal(canvas, "sprint", {1000, 400}, 1);
  Frame();
  MouseDown(PointerAt(ui::RectOf(sprint.gameObject())));
  // Without this the 0 after hiding would prove nothing, as an unpressed button reads 0 too.
  ASSERT_EQ(sprint.buttonPressed, 1);
  // No pointer-up event and no frame follow, so the release has to come from the deactivation
  // itself.
  canvas.gameObject().SetActive(false);
  EXPECT_EQ(sprint.buttonPressed, 0);
}

}  // namespace
}  // namespace sky::game
