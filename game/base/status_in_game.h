// Hit points of a damageable character, bike or vehicle. Other components lower `hp`
// and test it; the holder is dead at 0 or below. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class StatusInGame : public Component {
 public:
  float hp = 100.0f;  // hit points; 0 or below is dead

  // Reports the starting hit points in GlobalConstant::enemyHealth.
  void Start() override;
};

}  // namespace sky::game
