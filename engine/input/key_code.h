// Keyboard keys the game reads, named as SDL names them ("W", "Space", "Left Shift",
// "Page Up", "F5"), so input scripts and the window backend speak the same names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sky {

enum class KeyCode {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  PageUp, PageDown, Home, End, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// The key with that SDL name (case-insensitive), if any.
std::optional<KeyCode> KeyFromName(std::string_view name);
// SDL's name of the key ("Left Shift").
std::string_view KeyName(KeyCode key);

}  // namespace sky
