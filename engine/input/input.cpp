/*
 * Holds the input state of the whole game in one static State and answers questions about it.
 * Sources change the raw side at any moment: `down` flags, pending mouse motion and axis
 * overrides. BeginFrame then latches keys, buttons and mouse motion once a frame, and the key and
 * button getters read just the latched side, so their answers stay the same throughout a frame.
 * Axis overrides, pointer position and cursor visibility skip the latch and show at once. Sources
 * must therefore feed before BeginFrame for their presses to count in that frame.
 */
#include "engine/input/input.h"

#include <array>
#include <map>
#include <string>

#include "engine/math/mathf.h"

namespace sky {

namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr int kMouseButtons = 3;
// Keyboard axes move towards their target at this many units per second and snap to
// zero when the direction reverses.
constexpr float kAxisSensitivity = 3.0f;
// Mouse axes are pixels of motion times this.
constexpr float kMouseAxisScale = 0.1f;

// One key or button. Set changes the raw side (down, pressSeen) and Latch derives the per-frame
// side (held, pressed, released) from it.
struct EdgeState {
  bool down = false;      // what sources say now
  bool held = false;      // latched at the start of the frame
  bool pressed = false;   // became held this frame
  bool released = false;  // stopped being held this frame
  bool pressSeen = false; // a press and release both fell between two frames

  void Latch() {
    // A tap that came and went between two frames still shows for one frame.
    bool now = down || pressSeen;
    // Cleared so that a tap lasts one frame: the first Latch gives pressed and held, and the next
    // finds down false and gives released.
    pressSeen = false;
    pressed = now && !held;
    released = !now && held;
    held = now;
  }
  void Set(bool d) {
    // Only a change from up to down counts. If a repeated "down" set this too, a key let go before
    // the next Latch would stay held one frame too long.
    if (d && !down) pressSeen = true;
    down = d;
  }
};

struct State {
  std::array<EdgeState, kKeys> keys;
  std::array<EdgeState, kMouseButtons> mouse;
  // std::less<> lets find take a string_view without building a std::string for each lookup.
  std::map<std::string, EdgeState, std::less<>> buttons;
  // An entry's presence is what overrides the axis, even when its value is 0.
  std::map<std::string, float, std::less<>> axisOverride;
  float horizontal = 0, vertical = 0;
  Vec2 mouseDeltaPending, mouseDelta;
  Vec2 mousePosition;
  bool cursorVisible = true;
};

State& S() {
  static State s;
  return s;
}

const EdgeState& Key(KeyCode k) { return S().keys[static_cast<size_t>(k)]; }

float KeyboardTarget(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
  float v = 0;
  // Two keys for the same direction still count once, and opposite directions cancel to 0.
  if (Key(posA).held || Key(posB).held) v += 1;
  if (Key(negA).held || Key(negB).held) v -= 1;
  return v;
}

float Smooth(float current, float target, float dt) {
  // At 0.8 with target -1 and dt 0.1 the value drops to 0 and then moves to -0.3 in the same call.
  // With target 0 there is no snap; the axis eases back at the usual rate.
  if (target != 0 && current != 0 && (target > 0) != (current > 0)) current = 0;
  return MoveTowards(current, target, kAxisSensitivity * dt);
}

// Null for a button that has never been fed; find, unlike operator[], adds no entry for an unknown
// name.
const EdgeState* Button(std::string_view name) {
  auto it = S().buttons.find(name);
  return it == S().buttons.end() ? nullptr : &it->second;
}

// Buttons the keyboard and mouse also drive.
bool KeyboardButton(std::string_view name, bool EdgeState::*field) {
  // The member pointer picks held, pressed or released, so one mapping serves all three button
  // getters.
  if (name == "Jump") return Key(KeyCode::Space).*field;
  if (name == "Fire1") return S().mouse[0].*field || Key(KeyCode::LeftControl).*field;
  return false;
}

}  // namespace

// Key indexes the array unchecked, so the range test has to come first; None reads as not pressed.
bool Input::GetKey(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count && Key(key).held; }
bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count && Key(key).pressed; }
bool Input::GetKeyUp(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count && Key(key).released; }

float Input::GetAxis(std::string_view name) {
  auto o = S().axisOverride.find(name);
  if (o != S().axisOverride.end()) return o->second;
  if (name == "Horizontal") return S().horizontal;
  if (name == "Vertical") return S().vertical;
  if (name == "Mouse X") return S().mouseDelta.x * kMouseAxisScale;
  if (name == "Mouse Y") return S().mouseDelta.y * kMouseAxisScale;
  return 0;
}

float Input::GetAxisRaw(std::string_view name) {
  auto o = S().axisOverride.find(name);
  // Only the sign of an override survives: 0.2 reads 1 and -0.2 reads -1.
  if (o != S().axisOverride.end()) return o->second > 0 ? 1.0f : (o->second < 0 ? -1.0f : 0.0f);
  if (name == "Horizontal") return KeyboardTarget(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
  if (name == "Vertical") return KeyboardTarget(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
  // Mouse axes have no separate raw form and come back scaled, as do unknown names with 0.
  return GetAxis(name);
}

bool Input::GetButton(std::string_view name) {
  const EdgeState* b = Button(name);
  return (b && b->held) || KeyboardButton(name, &EdgeState::held);
}
bool Input::GetButtonDown(std::string_view name) {
  const EdgeState* b = Button(name);
  return (b && b->pressed) || KeyboardButton(name, &EdgeState::pressed);
}
bool Input::GetButtonUp(std::string_view name) {
  const EdgeState* b = Button(name);
  return (b && b->released) || KeyboardButton(name, &EdgeState::released);
}

const std::vector<std::string>& Input::KeyboardButtonNames() {
  static const std::vector<std::string> names = {"Jump", "Fire1"};  // as KeyboardButton maps them
  return names;
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < kMouseButtons && S().mouse[static_cast<size_t>(b)].held; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kMouseButtons && S().mouse[static_cast<size_t>(b)].pressed; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kMouseButtons && S().mouse[static_cast<size_t>(b)].released; }
Vec2 Input::mousePosition() { return S().mousePosition; }
bool Input::cursorVisible() { return S().cursorVisible; }
void Input::setCursorVisible(bool visible) { S().cursorVisible = visible; }

void Input::SetKey(KeyCode key, bool down) {
  if (key != KeyCode::None && key < KeyCode::Count) S().keys[static_cast<size_t>(key)].Set(down);
}
void Input::SetButton(std::string_view name, bool down) {
  auto it = S().buttons.find(name);
  if (it == S().buttons.end()) it = S().buttons.emplace(std::string(name), EdgeState{}).first;
  it->second.Set(down);
}
void Input::SetAxis(std::string_view name, float value) {
  auto it = S().axisOverride.find(name);
  if (it == S().axisOverride.end()) it = S().axisOverride.emplace(std::string(name), 0.0f).first;
  // Setting 0 keeps the override in force and holds the axis at 0; ClearAxisOverride gives it back
  // to the keyboard.
  it->second = Clamp(value, -1.0f, 1.0f);
}
void Input::ClearAxisOverride(std::string_view name) {
  auto it = S().axisOverride.find(name);
  if (it != S().axisOverride.end()) S().axisOverride.erase(it);
}
// Motions add up until the next BeginFrame: 3 and then 4 pixels to the right make "Mouse X" read
// 0.7.
void Input::AddMouseDelta(Vec2 d) { S().mouseDeltaPending += d; }
void Input::SetMousePosition(Vec2 p) { S().mousePosition = p; }
void Input::SetMouseButton(int b, bool down) {
  if (b >= 0 && b < kMouseButtons) S().mouse[static_cast<size_t>(b)].Set(down);
}

// Call once a frame. A second call would turn off the pressed flags and replace the mouse motion
// with the emptied pending one.
void Input::BeginFrame(float realDelta) {
  State& s = S();
  for (auto& k : s.keys) k.Latch();
  for (auto& m : s.mouse) m.Latch();
  for (auto& [name, b] : s.buttons) b.Latch();
  s.mouseDelta = s.mouseDeltaPending;
  s.mouseDeltaPending = {};
  // Must follow the latching above, since GetAxisRaw reads `held`. It also sees overrides, so the
  // smoothed value follows their sign underneath and GetAxis carries on from there once the
  // override is cleared.
  s.horizontal = Smooth(s.horizontal, GetAxisRaw("Horizontal"), realDelta);
  s.vertical = Smooth(s.vertical, GetAxisRaw("Vertical"), realDelta);
}

// Held keys vanish without a released edge, and axis overrides are dropped as well.
void Input::Reset() { S() = State{}; }

}  // namespace sky
