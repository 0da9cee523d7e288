// Timed input read from a text file (`--input FILE`), one event a line, times in seconds
// of real time since start:
//   0.5 key down W          2.5 key up W           (SDL key names: "Left Shift", "F5")
//   1.0 button down Jump    1.1 button up Jump     (named buttons, as on-screen ones)
//   3.0 axis Horizontal 0.5                        (virtual axis value, -1..1)
//   4.0 mouse 10 -5                                (mouse motion in pixels, y up)
//   5.0 click btnPlay                              (press and release that screen widget)
// Blank lines and lines starting with '#' are skipped. Anything else is an error that
// names the line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/key_code.h"

namespace sky {

struct InputEvent {
  enum class Kind { KeyDown, KeyUp, ButtonDown, ButtonUp, Axis, Mouse, Click };
  double time = 0;  // seconds since start
  Kind kind = Kind::KeyDown;
  KeyCode key = KeyCode::None;
  std::string name;  // button, axis or widget name
  float x = 0, y = 0;  // axis value, or mouse motion
  int line = 0;
};

struct InputScript {
  std::vector<InputEvent> events;  // in time order (stable for equal times)

  // Parses the text; on failure returns nothing and sets `error` to "line N: ...".
  static std::optional<InputScript> Parse(const std::string& text, std::string& error);
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
};

}  // namespace sky
