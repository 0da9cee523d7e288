// Typed text for the text field that has focus: while a field asks for it, the window
// source turns on the platform's text input (the on-screen keyboard on a phone) and feeds
// the characters typed, as UTF-8, which the field takes once per frame. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace sky {

class TextEntry {
 public:
  // A field gained or lost focus.
  static void Begin();
  static void End();
  static bool active();

  // --- the window source ---
  static void AddText(std::string_view utf8);
  // --- the focused field ---
  // What was typed since the last call (nothing while no field has focus).
  static std::string Take();

  static void Reset();
};

}  // namespace sky
