// Publishes the scene's object pool and tag finder in WeaponSystem's static handles on
// creation (each found by a type search; empty when the scene has none), and empties
// the pool list and the finder when it is destroyed. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class WeaponSystemManager : public Component {
 public:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace sky::game
