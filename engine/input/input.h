// What the player is pressing, read by components the same way whatever the source:
// the keyboard and mouse, on-screen touch controls (virtual axes and buttons by name), a
// game controller, or an input script. Sources feed events; the input stage at the start
// of each frame turns them into held / pressed-this-frame / released-this-frame states and
// smoothed axes. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/vec.h"

namespace sky {

class Input {
 public:
  // --- reading (components) ---
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // "Horizontal" and "Vertical" (keyboard WASD and arrows, smoothed towards the target,
  // or the touch joystick), "Mouse X" and "Mouse Y" (mouse motion this frame or the look
  // pad). Unknown names read 0.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  // Named buttons: "Jump" (Space), "Fire1" (left mouse button, Left Ctrl), and every
  // on-screen button by its name.
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  // The named buttons the keyboard and mouse drive ("Jump", "Fire1").
  static const std::vector<std::string>& KeyboardButtonNames();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pointer position in window pixels, y up from the bottom left.
  static Vec2 mousePosition();
  static bool cursorVisible();
  static void setCursorVisible(bool visible);

  // --- feeding (sources) ---
  static void SetKey(KeyCode key, bool down);
  static void SetButton(std::string_view name, bool down);
  // A virtual axis value (touch joystick, script); overrides the keyboard while non-zero
  // or until cleared with ClearAxisOverride.
  static void SetAxis(std::string_view name, float value);
  static void ClearAxisOverride(std::string_view name);
  static void AddMouseDelta(Vec2 delta);
  static void SetMousePosition(Vec2 position);
  static void SetMouseButton(int button, bool down);

  // --- the input stage ---
  // Latches this frame's edges and moves the smoothed axes on by `realDelta` seconds.
  static void BeginFrame(float realDelta);
  // Back to nothing pressed (tests, scene starts of a fresh run).
  static void Reset();
};

}  // namespace sky
