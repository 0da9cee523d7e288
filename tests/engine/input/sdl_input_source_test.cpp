// The SDL source, fed with events pushed onto SDL's queue (no video needed) and a virtual
// game controller.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/input.h"
#include "engine/input/sdl_input_source.h"
#include "engine/input/text_entry.h"
#include "engine/input/touches.h"

namespace sky {
namespace {

// Feeds SDL events through a real SdlInputSource and reads the results from Input, Touches and
// TextEntry. All three are static state, so they are reset on both sides of each test.
class SdlSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Touches::Reset();
    TextEntry::Reset();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    source_ = std::make_unique<SdlInputSource>();
    // There is no real window, so the size is given by hand. It is needed to flip the mouse's y
    // and to scale finger positions.
    source_->SetWindowSize(800, 600);
  }
  void TearDown() override {
    // The source goes first, so that its destructor runs while SDL's event subsystem is still up.
    source_.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    Input::Reset();
    Touches::Reset();
    TextEntry::Reset();
  }
  // Pumps the source, then latches as the input stage does.
  void Frame() {
    // Pumping must come before the latch, or the events would show up a frame late.
    source_->Pump();
    Input::BeginFrame(1.0f / 60);
  }
  // SDL copies the event into its queue, so a local can be reused after the push. A result of 0
  // means an event filter dropped it, which is why exactly 1 is expected.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Only the key code is filled in; the scancode stays 0, so the mapping under test has to work
  // from the key code.
  static void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    Push(e);
  }

  std::unique_ptr<SdlInputSource> source_;
};

TEST_F(SdlSourceTest, KeysArriveBySdlName) {
  Key(SDLK_w, true);
  Key(SDLK_LSHIFT, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  Key(SDLK_w, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  // Shift had no release event, so it stays held although another key changed.
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
}

TEST_F(SdlSourceTest, MouseMotionAndButtonsAreYUp) {
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 100;
  m.motion.y = 50;
  m.motion.xrel = 4;
  m.motion.yrel = 2;
  Push(m);
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_RIGHT;
  b.button.x = 100;
  b.button.y = 50;
  Push(b);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 3;
  Push(wheel);
  Frame();
  // SDL counts y from the top and the engine from the bottom: 600 - 50 = 550. The same flip turns
  // the downward motion of 2 into -0.2 after the 0.1 scale.
  EXPECT_EQ(Input::mousePosition(), (Vec2{100, 550}));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.4f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.2f);
  // SDL numbers the right button 3, after the middle one, while here right is 1, so the mapping is
  // not a plain subtraction of one.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlSourceTest, FingersBecomeTouches) {
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 77;
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.5f;
  Push(f);
  // The same event is reused, so the second finger shares the first one's y and differs in id and
  // x.
  f.tfinger.fingerId = 91;
  f.tfinger.x = 0.75f;
  Push(f);
  Frame();
  ASSERT_EQ(Touches::count(), 2);
  // SDL's ids 77 and 91 are replaced by small numbers handed out from 0.
  EXPECT_EQ(Touches::Get(0).fingerId, 0);
  EXPECT_EQ(Touches::Get(1).fingerId, 1);
  // Finger positions arrive as fractions of the window: 0.25 * 800 = 200 and 0.5 * 600 = 300.
  EXPECT_EQ(Touches::Get(0).position, (Vec2{200, 300}));
  EXPECT_EQ(Touches::Get(0).phase, TouchPhase::Began);
  f.type = SDL_FINGERUP;
  f.tfinger.fingerId = 77;
  Push(f);
  Frame();
  // A lifted finger is still listed for the frame in which it ends. The other finger had no event
  // and therefore counts as stationary.
  EXPECT_EQ(Touches::Get(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Touches::Get(1).phase, TouchPhase::Stationary);
}

TEST_F(SdlSourceTest, FocusQuitAndFullScreenKeyReachTheApp) {
  std::vector<bool> focus;
  int quits = 0, toggles = 0;
  source_->SetFocusHandler([&](bool f) { focus.push_back(f); });
  source_->SetQuitHandler([&] { ++quits; });
  source_->SetFullscreenToggleHandler([&] { ++toggles; });
  // D is pressed here and gets no release event anywhere in the test, so only the loss of focus
  // can let it go.
  Key(SDLK_d, true);
  Key(SDLK_F5, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F5));  // the game may read it too
  EXPECT_EQ(toggles, 1);
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(w);
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::D));  // nothing stays held while away
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(w);
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  Frame();
  // Each focus change is reported once and in order.
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(quits, 1);
}

TEST_F(SdlSourceTest, TheMouseIsCapturedOnlyForMouseLookWithoutAMenuWhileFocused) {
  struct Case {
    bool mouseLook, menuShown, focused, captured;
  } cases[] = {
      {true, false, true, true},    // walking the city with the keyboard scheme
      {true, true, true, false},    // a pause, store or objective panel is up
      {true, false, false, false},  // another window has the focus
      {false, false, true, false},  // touch scheme, or no player: the pointer clicks
  };
  // Capture needs all three at once: mouse look on, no menu shown and the window focused. The rule
  // is a static function of these inputs, so it can be tested without a source.
  for (const Case& c : cases)
    EXPECT_EQ(SdlInputSource::CapturesMouse({c.mouseLook, c.menuShown}, c.focused), c.captured)
        << c.mouseLook << c.menuShown << c.focused;

  // Through the window's focus events: released on loss, taken back on gain.
  source_->SetPointerUse({true, false});
  // Setting the pointer use is followed by a frame before the capture is checked, as the source
  // works in frames.
  Frame();
  EXPECT_TRUE(source_->mouseCaptured());
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(w);
  Frame();
  EXPECT_FALSE(source_->mouseCaptured());
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(w);
  Frame();
  // Regaining focus is enough to capture again; the pointer use set earlier is remembered and need
  // not be repeated.
  EXPECT_TRUE(source_->mouseCaptured());
  // The window keeps its focus here, so the menu alone must release the mouse.
  source_->SetPointerUse({true, true});
  Frame();
  EXPECT_FALSE(source_->mouseCaptured());
}

TEST_F(SdlSourceTest, TypedTextGoesToTheFocusedField) {
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  // Typed before any field has asked for text, so it must be dropped and not show up in the later
  // Take.
  std::strcpy(t.text.text, "lost");
  Push(t);
  Frame();
  TextEntry::Begin();
  // The last two bytes are one accented letter in UTF-8, which must come through whole.
  std::strcpy(t.text.text, "h\xC3\xA9");
  Push(t);
  Frame();
  EXPECT_EQ(TextEntry::Take(), "h\xC3\xA9");
}

TEST_F(SdlSourceTest, GameControllerDrivesAxesAndButtons) {
  // The device gets the full set of controller axes and buttons and no hats. SDL returns a
  // negative index if it cannot make one, and the test is then skipped, not failed.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  if (device < 0) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
  // This handle is the test's own, used to set the device's state; the source opens the controller
  // for itself.
  SDL_Joystick* joy = SDL_JoystickOpen(device);
  ASSERT_NE(joy, nullptr) << SDL_GetError();
  Frame();  // the source opens the controller on its "added" event
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // SDL's stick axis grows downwards, so the lowest value is fully up and must read as +1 on
  // Vertical.
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_B, 1);
  Frame();
  Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1, 1e-3f);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 1e-3f);
  // Checks the held state, since a press edge lasts one frame and two have passed.
  EXPECT_TRUE(Input::GetButton("Jump"));
  // Button B gives kick and the right trigger gives Fire1. The trigger is an axis in SDL, so it
  // has to be turned into a button on the way.
  EXPECT_TRUE(Input::GetButton("kick"));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButton("punch"));
  // Centred again: the keyboard has the axes back.
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 0);
  // A stick at rest must clear its override and not hold the axis at 0, or the W key below would
  // have no effect.
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, 0);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
  Frame();
  Frame();
  Input::SetKey(KeyCode::W, true);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
  // The stick had pushed this axis to 1, and with no key held it must fall back to 0.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_FALSE(Input::GetButton("Jump"));
  // The test's handle is closed before the device behind it is taken away.
  SDL_JoystickClose(joy);
  SDL_JoystickDetachVirtual(device);
}

}  // namespace
}  // namespace sky
