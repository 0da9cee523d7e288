/*
 * Fetches the guarded waypoint's `Node` on enabling, unless `node` is already set.
 */
#include "game/world/traffic_light1.h"

namespace sky::game {

void TrafficLight1::OnEnable() {
  if (!node && currentNode) node = currentNode->GetComponent<Node>();
}

}  // namespace sky::game
