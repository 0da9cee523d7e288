// Touch helpers for screen widgets that follow a finger (the cross-promotion panel's drag).
// Main thread only.
#pragma once

#include "engine/math/vec.h"

namespace sky::game {

struct MyUtility {
  // The first finger's screen position as (x, y, 0), window units with y up from the
  // bottom left; (0, 0, 0) while no finger is down.
  static Vec3 touchPosition();
};

}  // namespace sky::game
