/*
 * Translates between KeyCode values and key names through one table indexed by the enum's value.
 * KeyFromName scans it and KeyName indexes it, so the names cannot differ between the two
 * directions.
 */
#include "engine/input/key_code.h"

#include <array>
#include <cctype>

namespace sky {

namespace {

constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

// Entry order must match the KeyCode enum: "Left Shift" sits at index 42, the value of
// KeyCode::LeftShift. Inserting a key in one place without the other shifts the names of the keys
// after it.
const std::array<std::string_view, kKeyCount>& Names() {
  static const std::array<std::string_view, kKeyCount> names = {
      "",          "A",         "B",          "C",           "D",        "E",       "F",         "G",
      "H",         "I",         "J",          "K",           "L",        "M",       "N",         "O",
      "P",         "Q",         "R",          "S",           "T",        "U",       "V",         "W",
      "X",         "Y",         "Z",          "0",           "1",        "2",       "3",         "4",
      "5",         "6",         "7",          "8",           "9",        "Space",   "Return",    "Escape",
      "Tab",       "Backspace", "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
      "Up",        "Down",      "Left",       "Right",       "Page Up",  "Page Down", "Home",    "End",
      "Insert",    "Delete",    "F1",         "F2",          "F3",       "F4",      "F5",        "F6",
      "F7",        "F8",        "F9",         "F10",         "F11",      "F12"};
  return names;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
  const auto& names = Names();
  // Starts at 1, so KeyCode::None is never returned as a match.
  for (size_t i = 1; i < kKeyCount; ++i)
    if (EqualsIgnoreCase(names[i], name)) return static_cast<KeyCode>(i);
  return std::nullopt;
}

std::string_view KeyName(KeyCode key) {
  size_t i = static_cast<size_t>(key);
  // Count and values beyond it give an empty view instead of reading past the table.
  return i < kKeyCount ? Names()[i] : std::string_view{};
}

}  // namespace sky
