// A cloud drifting across the sky at its own slow speed; once it has drifted 15 m to the
// left of where its parent puts the sky it asks the sea's environment ("Env") for a new
// cloud and goes. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class CloudScript : public Component {
 public:
  static constexpr float kGoneAt = -15.0f;  // local x, m, at which the cloud is replaced
  float velocityValue = 0;                  // m/s along local x, chosen at the start (-3..0)

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace sky::game
