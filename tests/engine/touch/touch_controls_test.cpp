// The on-screen controls: the stick's axes, the look pad's motion, the hold buttons, by
// mouse, by finger and by input script.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/input/touches.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/touch/touch_controls.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"

namespace sky {
namespace {

class TouchControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Input::Reset();
    Touches::Reset();
    UiScreen::SetSize(1920, 1080);  // a phone-like screen larger than the reference
    scene_ = std::make_unique<Scene>();
    scene_->AddSystem(&input_);
    scene_->AddSystem(&ui_);
    ui_.ConnectClicks(input_);
    controls_ = &BuildTouchControls(*scene_);
    Frame();
  }
  void TearDown() override {
    scene_.reset();
    UiScreen::SetSize(1280, 720);
    Input::Reset();
  }
  void Frame() { scene_->Frame(1.0 / 60.0); }
  // A frame after the fingers' events, latched as the window source does.
  void TouchFrame() {
    Touches::BeginFrame();
    Frame();
  }
  // A widget's centre as a pointer position (y up).
  static Vec2 Centre(const Component& c) {
    const Rect r = c.GetComponent<RectTransform>()->screenRect();
    return {r.center().x, static_cast<float>(UiScreen::height()) - r.center().y};
  }
  float StickRadius() const {
    return controls_->joystick->GetComponent<RectTransform>()->screenRect().width * 0.5f;
  }
  void Mouse(Vec2 at, bool down) {
    Input::SetMousePosition(at);
    Input::SetMouseButton(0, down);
    Frame();
  }

  std::unique_ptr<Scene> scene_;
  InputSystem input_;
  UiSystem ui_;
  TouchControls* controls_ = nullptr;
};

TEST_F(TouchControlsTest, StickGivesAxesWithinMinusOneToOne) {
  const Vec2 centre = Centre(*controls_->joystick);
  const float r = StickRadius();
  struct Case {
    Vec2 offset;  // in radii
    float h, v;
  } cases[] = {
      {{0.5f, 0}, 0.5f, 0},
      {{0, -0.25f}, 0, -0.25f},
      {{3, 0}, 1, 0},                            // past the rim: full, not more
      {{2, 2}, 0.70711f, 0.70711f},              // diagonals keep length 1
      {{0.03f, 0.03f}, 0, 0},                    // inside the dead zone
  };
  for (const Case& c : cases) {
    Mouse(centre, true);
    Mouse(centre + c.offset * r, true);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.h, 1e-3f) << c.offset.x << ", " << c.offset.y;
    EXPECT_NEAR(Input::GetAxis("Vertical"), c.v, 1e-3f) << c.offset.x << ", " << c.offset.y;
    Mouse(centre + c.offset * r, false);
  }
  // Released: the keyboard has the axes back, the knob is home.
  Input::SetKey(KeyCode::A, true);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  EXPECT_EQ(controls_->joystick->knob->anchoredPosition, (Vec2{}));
  EXPECT_FALSE(controls_->joystick->held());
}

TEST_F(TouchControlsTest, LookPadTurnsFingerMotionIntoMouseAxes) {
  const Vec2 start{1500, 700};  // open space on the right half
  Touches::FingerDown(0, start);
  Touches::BeginFrame();
  Frame();
  Touches::FingerMove(0, start + Vec2{12, -6});  // 8 x 4 reference units at 1.5 scale
  Touches::BeginFrame();
  Frame();
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 8 * controls_->lookPad->sensitivity, 1e-4f);
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), -4 * controls_->lookPad->sensitivity, 1e-4f);
  Touches::BeginFrame();  // resting finger: no motion
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
  Touches::FingerUp(0, start);
  Touches::BeginFrame();
  Frame();
  // Released: real mouse motion drives the axes again.
  Input::AddMouseDelta({10, 0});
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1);
}

TEST_F(TouchControlsTest, EveryButtonHoldsItsNamedButton) {
  ASSERT_EQ(controls_->buttons.size(), TouchButtonNames().size());
  for (const std::string& name : TouchButtonNames()) {
    TouchButton* b = controls_->FindButton(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->gameObject().name(), name);
    Mouse(Centre(*b), true);
    Frame();
    EXPECT_TRUE(Input::GetButton(name)) << name;
    Mouse(Centre(*b), false);
    Frame();
    EXPECT_FALSE(Input::GetButton(name)) << name;
  }
}

TEST_F(TouchControlsTest, HidingTheSetReleasesWhatIsHeld) {
  TouchButton* fire = controls_->FindButton("Fire1");
  Touches::FingerDown(0, Centre(*fire));
  Touches::FingerDown(1, Centre(*controls_->joystick) + Vec2{StickRadius(), 0});
  TouchFrame();
  TouchFrame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  controls_->SetVisible(false);
  TouchFrame();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(TouchControlsTest, ScriptClickPressesForOneFrame) {
  std::string error;
  auto script = InputScript::Parse("0.05 click Jump\n", error);
  ASSERT_TRUE(script) << error;
  input_.SetScript(*script);
  bool pressed = false;
  for (int i = 0; i < 6; ++i) {
    Frame();
    pressed = pressed || Input::GetButtonDown("Jump");
  }
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(Input::GetButton("Jump"));
}

}  // namespace
}  // namespace sky
