/*
 * Each step tests the position the step before it left, so the order of the three matters.
 */
#include "game/world/move_between_points.h"

namespace sky::game {

void MoveBetweenPoints::Update() {
  Transform& t = transform();
  t.setPosition(t.position() + t.right() * kStep);
  if (t.position().x <= 4) t.setPosition(t.position() - t.right() * kStep);
  if (t.position().x == -4) t.setPosition(t.position() + t.right() * kStep);
}

}  // namespace sky::game
