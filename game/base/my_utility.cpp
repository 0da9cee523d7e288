#include "game/base/my_utility.h"

#include "engine/input/touches.h"

namespace sky::game {

Vec3 MyUtility::touchPosition() {
  Vec2 p = Touches::firstPosition();  // zero without touches
  return {p.x, p.y, 0};
}

}  // namespace sky::game
