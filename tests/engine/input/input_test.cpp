// The input state: held, pressed-this-frame and released-this-frame edges, keyboard axes
// and their overrides, named buttons and key names.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/key_code.h"

namespace sky {
namespace {

// Input is shared static state, so it is reset both before and after each test to keep held keys
// from leaking into the next one.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  // Stands for one pass of the input stage: what was set since the last call becomes visible, and
  // dt drives the easing of the axes.
  static void Frame(float dt = 1.0f / 60) { Input::BeginFrame(dt); }
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  Input::SetKey(KeyCode::W, true);
  EXPECT_FALSE(Input::GetKey(KeyCode::W));  // nothing until the input stage latches
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  // The key is still held, but the press edge belonged to the previous frame alone.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  Input::SetKey(KeyCode::W, false);
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
  // None and Count are not real keys and must read as not pressed.
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Count));
}

TEST_F(InputTest, TapBetweenTwoFramesStillShowsForOneFrame) {
  Input::SetButton("Jump", true);
  Input::SetButton("Jump", false);
  Input::SetMouseButton(0, true);
  Input::SetMouseButton(0, false);
  // Press and release both arrive before the latch. The press is shown in this frame and the
  // release is put off to the next, so a quick tap is not lost.
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, KeyboardAxesEaseTowardsTheKeysAndOverridesWin) {
  Input::SetKey(KeyCode::D, true);
  Frame(0.1f);
  // The axis moves 3 units a second towards the key, so 0.1 s gives 0.3, while the raw axis jumps
  // straight to 1.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  // Ten more steps would add up to 3.3 in all, so this also checks that the axis stops at 1.
  for (int i = 0; i < 10; ++i) Frame(0.1f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  // A stick's value wins while set, then the keyboard is back.
  Input::SetAxis("Horizontal", -0.4f);
  // An override is read at once, with no new frame needed, and is held to the range -1 to 1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.4f);
  Input::SetAxis("Horizontal", -3);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
  Input::ClearAxisOverride("Horizontal");
  // D is still held and the eased value was kept underneath, so the axis is back at 1 without
  // easing in again.
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("NoSuchAxis"), 0);
}

TEST_F(InputTest, MouseMotionIsThisFramesOnly) {
  Input::AddMouseDelta({10, -5});
  Input::AddMouseDelta({10, 0});
  Frame();
  // Movements within a frame add up and are scaled by 0.1: (10 + 10) * 0.1 = 2 and -5 * 0.1 =
  // -0.5.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
}

TEST_F(InputTest, KeyboardAndMouseDriveTheirNamedButtons) {
  Input::SetKey(KeyCode::Space, true);
  Input::SetMouseButton(0, true);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  // A button bound to neither Space nor the left mouse button must stay up.
  EXPECT_FALSE(Input::GetButton("Run"));
}

TEST(KeyNames, EveryKeyRoundTripsThroughItsSdlName) {
  // Starts after None and stops before Count, so a key added to the enum without a name fails
  // here.
  for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k) {
    const auto key = static_cast<KeyCode>(k);
    const std::string_view name = KeyName(key);
    ASSERT_FALSE(name.empty()) << k;
    EXPECT_EQ(KeyFromName(name), key) << name;
  }
  EXPECT_EQ(KeyFromName("left shift"), KeyCode::LeftShift);  // any case
  EXPECT_EQ(KeyFromName("Page Down"), KeyCode::PageDown);
  // Names follow SDL's spelling, so the enum's own spelling without the space is refused.
  EXPECT_EQ(KeyFromName("LeftShift"), std::nullopt);
  EXPECT_EQ(KeyFromName(""), std::nullopt);
}

}  // namespace
}  // namespace sky
