// The control scheme every input-reading component branches on. Held by the control hub
// (GameControl::manager->controlMode).
#pragma once

#include <cstdint>

namespace sky::game {

enum class ControlMode : int32_t {
  simple = 1,  // keyboard keys and the "Horizontal"/"Vertical" axes
  touch = 2,   // on-screen touch axes and named touch buttons
};

}  // namespace sky::game
