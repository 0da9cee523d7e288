// A traffic light on its pole: the waypoint it guards and its three lamps. The city
// builder places it and fills the references; which lamp shows follows the waypoint's
// light state once the traffic runs. Plain data on the scene object for now.
// Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/world/node.h"

namespace sky::game {

class TrafficLight1 : public Component {
 public:
  Ref<GameObject> currentNode;  // the waypoint this light guards
  Ref<GameObject> redLight;     // the three lamps
  Ref<GameObject> yellowLight;
  Ref<GameObject> greenLight;
  Ref<Node> node;               // `currentNode`'s waypoint record, taken when first enabled

  void OnEnable() override;
};

}  // namespace sky::game
