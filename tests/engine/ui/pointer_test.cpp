// Presses, clicks, drags and hovering through the UI system, driven by the mouse, by
// fingers and by input scripts.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/touch/touch_controls.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

using test::UiTest;

// Logs every pointer event it hears, in order.
class EventLog : public Component, public IPointerHandler {
 public:
  // One list for all callbacks, so a test can check the order between different kinds of event.
  std::vector<std::string> events;
  void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
  // The cast drops any fraction, which keeps the text exact enough to compare as a string.
  void OnDrag(const PointerEventData& e) override { events.push_back("drag " + std::to_string(int(e.delta.x))); }
  void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};

// On the default 1280 x 720 screen one canvas unit is one pixel, so pointer positions and button
// centres use the same numbers.
TEST_F(UiTest, TopmostWidgetTakesThePress) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  AddButton(canvas.gameObject(), "Below", {400, 300});
  Button& above = AddButton(canvas.gameObject(), "Above", {450, 300});  // later child: drawn on top
  // The buttons are 200 wide: Below covers x 300 to 500 and Above 350 to 550. A click at 430 hits
  // both, and just one may hear it.
  MouseClick({430, 300});  // where they overlap
  EXPECT_EQ(clicks_, std::vector<std::string>{"Above"});

  // A canvas with a higher sorting order covers the first one whatever the creation order.
  Canvas& top = ui::CreateCanvas(scene(), "Top", 5);
  AddButton(top.gameObject(), "Cover", {430, 300});
  // Low is created last, so if creation order decided between canvases, Under would win the next
  // click.
  Canvas& low = ui::CreateCanvas(scene(), "Low", -5);
  AddButton(low.gameObject(), "Under", {430, 300});
  clicks_.clear();
  MouseClick({430, 300});
  EXPECT_EQ(clicks_, std::vector<std::string>{"Cover"});

  // Nothing there: nothing happens.
  clicks_.clear();
  // Outside every button, though still within all three canvases: a canvas alone takes no click.
  MouseClick({1200, 700});
  EXPECT_TRUE(clicks_.empty());
  EXPECT_FALSE(above.isPressed());
}

TEST_F(UiTest, NonInteractableButtonCatchesThePressButDoesNothing) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  AddButton(canvas.gameObject(), "Below", {400, 300});
  Button& above = AddButton(canvas.gameObject(), "Above", {400, 300});
  // The button stays in the hit test. Both buttons fill the same rectangle, so a click leaking
  // through would show up as "Below".
  above.interactable = false;
  MouseClick({400, 300});
  EXPECT_TRUE(clicks_.empty());
  // Greyed when drawn.
  EXPECT_EQ(above.targetGraphic->tint(), above.colours.disabled);
  // Back on: it clicks.
  above.interactable = true;
  MouseClick({400, 300});
  EXPECT_EQ(clicks_, std::vector<std::string>{"Above"});
}

TEST_F(UiTest, PressedButtonLooksPressedUntilReleased) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  Button& b = AddButton(canvas.gameObject(), "Ok", {400, 300});
  // MouseDown runs one frame, and the pressed state and tint must both be there by its end.
  MouseDown({400, 300});
  EXPECT_TRUE(b.isPressed());
  EXPECT_EQ(b.targetGraphic->tint(), b.colours.pressed);
  MouseUp({400, 300});
  EXPECT_FALSE(b.isPressed());
  // The click comes with the release, and a single press gives exactly one.
  EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(UiTest, PressReleasedElsewhereReleasesWithoutAClick) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  Button& b = AddButton(canvas.gameObject(), "Ok", {400, 300});
  AddButton(canvas.gameObject(), "Other", {800, 300});
  MouseDown({400, 300});
  // The mouse button is still held here, so the pointer leaves Ok (x 300 to 500) and enters Other
  // (x 700 to 900) in mid-press.
  MouseMove({800, 300});
  MouseUp({800, 300});  // over another button, which never saw the press
  EXPECT_TRUE(clicks_.empty());
  EXPECT_FALSE(b.isPressed());
}

TEST_F(UiTest, PointerHandlersHearDownDragUpAndClickInOrder) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  Image& area = ui::CreateImage(canvas.gameObject(), "Map", Colour{0, 0, 0, 0.5f});
  ui::RectOf(area.gameObject()).Stretch();
  Image& child = ui::CreateImage(area.gameObject(), "Marker", Colour::white());
  ui::RectOf(child.gameObject()).Anchor({0.5f, 0.5f}, {0, 0}, {50, 50});
  // The log sits on the parent only. The marker has no handler of its own.
  EventLog& log = area.gameObject().AddComponent<EventLog>();
  MouseDown({640, 360});  // on the child graphic: the press bubbles up to the handler
  MouseMove({643, 360});  // below the drag threshold
  // The threshold is crossed here, and this one frame gives both "begin" and the first "drag". The
  // delta is measured from the previous frame, 660 - 643 = 17, not from the press at 640.
  MouseMove({660, 360});
  MouseMove({670, 360});
  MouseUp({670, 360});
  // "up" comes before "end", and "click" is last. A drag does not cancel the click as long as the
  // release is still over the same handler. The release itself adds no "drag", since the pointer
  // did not move.
  EXPECT_EQ(log.events, (std::vector<std::string>{"down", "begin", "drag 17", "drag 10", "up", "end", "click"}));
}

TEST_F(UiTest, ClickByNameCallsTheHandlerWithTheName) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  AddButton(canvas.gameObject(), "btnPause", {400, 300});
  Button& off = AddButton(canvas.gameObject(), "btnLocked", {400, 500});
  off.interactable = false;
  Button& hidden = AddButton(canvas.gameObject(), "btnHidden", {800, 500});
  hidden.gameObject().SetActive(false);
  // No frame has run yet: a click by name needs no pointer and calls the handler at once.
  EXPECT_TRUE(ui_.Click("btnPause"));
  EXPECT_FALSE(ui_.Click("btnLocked"));
  EXPECT_FALSE(ui_.Click("btnHidden"));
  EXPECT_FALSE(ui_.Click("btnMissing"));
  // The refused clicks must leave no trace: a locked, a hidden and an unknown button each return
  // false without calling a handler.
  EXPECT_EQ(clicks_, std::vector<std::string>{"btnPause"});
}

TEST_F(UiTest, InputScriptClickPressesARealButton) {
  ExpectLog(LogLevel::Error, "no screen widget named \"btnNowhere\" to click");
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  AddButton(canvas.gameObject(), "btnPlay", {640, 360});
  std::string error;
  auto script = InputScript::Parse("0.05 click btnPlay\n0.1 click btnNowhere\n", error);
  ASSERT_TRUE(script) << error;
  input_.SetScript(*script);
  std::vector<std::string> errors;
  // The sink holds a reference to the local errors list, so it must be taken out before this
  // function returns.
  auto previous = log::SetSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  // Ten frames of 1/60 s make about 0.167 s, which passes both script times, 0.05 and 0.1.
  for (int i = 0; i < 10; ++i) Frame();
  // Restored before the checks below, because a failing ASSERT returns from the test at once and
  // would leave the sink pointing at a dead list.
  log::SetSink(previous);
  EXPECT_EQ(clicks_, std::vector<std::string>{"btnPlay"});
  ASSERT_EQ(errors.size(), 1u);
  // The error has to name the script line it came from: btnNowhere is on the second.
  EXPECT_NE(errors[0].find("line 2"), std::string::npos) << errors[0];
}

TEST_F(UiTest, TwoFingersHoldTwoButtonsIndependently) {
  TouchControls& controls = BuildTouchControls(scene());
  Frame();
  // Finger positions are y up, so the y-down widget centre is converted by PointerAt.
  const Vec2 jump = PointerAt(*controls.FindButton("Jump")->GetComponent<RectTransform>());
  const Vec2 fire = PointerAt(*controls.FindButton("Fire1")->GetComponent<RectTransform>());
  // Each step keeps the same order: change the fingers, call Touches::BeginFrame, then run the
  // scene's frame.
  Touches::FingerDown(0, jump);
  Touches::BeginFrame();
  Frame();
  Touches::FingerDown(1, fire);
  Touches::BeginFrame();
  Frame();
  Touches::BeginFrame();
  Frame();  // the buttons reach Input on the frame after the press
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetButton("Fire1"));

  Touches::FingerUp(0, jump);
  Touches::BeginFrame();
  Frame();
  // The release takes the same extra frame as the press to reach Input.
  Touches::BeginFrame();
  Frame();
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  // Input shows the state passed on to the game, while held() asks the widget itself. Finger 1
  // must still hold both after finger 0 has gone.
  EXPECT_TRUE(controls.FindButton("Fire1")->held());
}

TEST_F(UiTest, SliderFollowsThePointerAndTellsItsHandlers) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  Slider& s = ui::CreateSlider(canvas.gameObject(), "Volume", 0, 100, 10);
  ui::RectOf(s.gameObject()).Anchor({0, 0}, {100, 100}, {400, 40});  // x 100..500, y 100..140
  std::vector<float> heard;
  s.AddListener([&](float v) { heard.push_back(v); });
  // (200 - 100) / 400 = 0.25 of the range 0 to 100, which replaces the starting value 10.
  MouseDown({200, 120});  // a quarter along: the press alone sets it
  EXPECT_NEAR(s.value(), 25, 1e-3f);
  MouseMove({400, 125});
  EXPECT_NEAR(s.value(), 75, 1e-3f);
  // The pointer has left the slider, but the drag goes on and the value is clamped to the maximum.
  MouseMove({900, 125});  // past the end
  EXPECT_FLOAT_EQ(s.value(), 100);
  MouseUp({900, 125});
  // The release at an unchanged position tells the handlers nothing new, so there are three
  // entries and not four.
  EXPECT_EQ(heard, (std::vector<float>{25, 75, 100}));
  // The fill reaches the handle.
  EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 1);

  s.setWholeNumbers(true);
  s.setValue(33.4f);
  EXPECT_FLOAT_EQ(s.value(), 33);
  // Raising the minimum above the current 33 pulls the value up with it, which puts it at the
  // start of the range: (50 - 50) / (100 - 50) = 0.
  s.setMinValue(50);
  EXPECT_FLOAT_EQ(s.value(), 50);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0);
}

TEST_F(UiTest, ToggleFlipsOnClick) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  Toggle& t = ui::CreateToggle(canvas.gameObject(), "showgun", "Show gun", false);
  ui::RectOf(t.gameObject()).Anchor({0, 0}, {300, 300}, {200, 40});
  std::vector<bool> heard;
  t.AddListener([&](bool on) { heard.push_back(on); });
  // Anchored by its bottom left corner, the toggle covers x 300 to 500 and y 300 to 340. The click
  // lands exactly on that corner, and the edge counts as inside.
  MouseClick({300, 300});
  EXPECT_TRUE(t.isOn());
  EXPECT_FLOAT_EQ(t.graphic->fadeAlpha(), 1);
  // A click by name flips the toggle and tells the listener just as the mouse does.
  EXPECT_TRUE(ui_.Click("showgun"));
  EXPECT_FALSE(t.isOn());
  EXPECT_FLOAT_EQ(t.graphic->fadeAlpha(), 0);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(UiTest, TextFieldTakesTypingWhileFocused) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  InputField& f = ui::CreateInputField(canvas.gameObject(), "NameField");
  ui::RectOf(f.gameObject()).Anchor({0, 0}, {300, 300}, {320, 48});
  f.characterLimit = 6;
  // This text must be dropped and not kept for the next field to gain focus; the check after the
  // typing would show it.
  TextEntry::AddText("ignored");  // nobody has focus yet
  MouseClick({300, 300});
  ASSERT_TRUE(f.isFocused());
  EXPECT_TRUE(TextEntry::active());
  TextEntry::AddText("Zo\xC3\xAB's city");  // "Zoë's city": cut at six code points
  Frame();
  // Six code points but seven bytes, since the ë takes two. A limit counted in bytes would have
  // lost the trailing space.
  EXPECT_EQ(f.text(), "Zo\xC3\xAB's ");
  // The key is down for one frame and removes one character, the trailing space.
  Input::SetKey(KeyCode::Backspace, true);
  Frame();
  Input::SetKey(KeyCode::Backspace, false);
  Frame();
  EXPECT_EQ(f.text(), "Zo\xC3\xAB's");
  MouseClick({1000, 600});  // a press elsewhere ends the editing
  EXPECT_FALSE(f.isFocused());
  EXPECT_FALSE(TextEntry::active());
  // Ending the edit keeps the text, and the label shows it without any cursor mark.
  EXPECT_EQ(f.textComponent->text, "Zo\xC3\xAB's");
  f.Clear();
  EXPECT_EQ(f.text(), "");
}

TEST_F(UiTest, HoverHighlightsUnderTheMouse) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  Button& b = AddButton(canvas.gameObject(), "Ok", {400, 300});
  MouseMove({400, 300});
  EXPECT_EQ(b.state(), SelectionState::Highlighted);
  // The button ends at x 500, so one frame with the pointer at 900 is enough to drop the
  // highlight.
  MouseMove({900, 300});
  EXPECT_EQ(b.state(), SelectionState::Normal);
}

}  // namespace
}  // namespace sky
