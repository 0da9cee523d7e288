// A prop nudged along its own right axis every frame: 0.1 m right, back again while it
// stands at world x 4 or less, and right again at exactly x -4. A prop placed at x 4 or
// less so stays where it is; one placed beyond drifts right by 0.1 m a frame.
// Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class MoveBetweenPoints : public Component {
 public:
  static constexpr float kStep = 0.1f;  // m a frame

  void Update() override;
};

}  // namespace sky::game
