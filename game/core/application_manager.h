// The quit button's service: a component in the scenes whose Quit handler the button calls.
// Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class ApplicationManager : public Component {
 public:
  // Ends the game at the end of this frame.
  void Quit();
};

}  // namespace sky::game
