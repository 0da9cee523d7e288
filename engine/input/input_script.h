// Timed input read from a text file (`--input FILE`), one event a line, times in seconds
// of real time since start:
//   0.5 key down W          2.5 key up W           (SDL key names: "Left Shift", "F5")
//   1.0 button down Jump    1.1 button up Jump     (named buttons, as on-screen ones)
//   3.0 axis Horizontal 0.5                        (virtual axis value, -1..1)
//   4.0 mouse 10 -5                                (mouse motion in pixels, y up)
//   5.0 click btnPlay                              (press and release that screen widget)
// Blank lines and lines starting with '#' are skipped, and so is a UTF-8 byte-order mark
// at the start. Anything else is an error that names the line; numbers must be finite
// and fit a float. A file is at most kMaxBytes long.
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

  // Far more than any hand-written or recorded script needs (some 40,000 lines).
  static constexpr size_t kMaxBytes = 1024 * 1024;

  // Parses the text; on failure returns nothing and sets `error` to "line N: ...".
  static std::optional<InputScript> Parse(const std::string& text, std::string& error);
  // Reads and parses a file; a directory, an unreadable file or one over kMaxBytes is an
  // error too (naming the path).
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
  // False, with `error` naming the first line, when a button event names a button not in
  // `known` (a typo would otherwise press nothing, silently).
  bool CheckButtonNames(const std::vector<std::string>& known, std::string& error) const;
};

}  // namespace sky
