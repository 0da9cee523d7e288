// The sea's environment object (the scene object named "Env" carries it): makes the clouds
// that drift over the water. Drifting clouds call CreateCloud when they leave, so a new
// one takes their place. What a cloud is belongs to the scene: it sets `makeCloud`.
// Main thread only.
#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace sky {

class OceanEnvironment : public Component {
 public:
  // Builds one cloud; without it CreateCloud only counts.
  std::function<void(OceanEnvironment&)> makeCloud;
  int cloudsCreated = 0;

  void CreateCloud();
};

}  // namespace sky
