// A traffic light on its pole: the waypoint it guards and its three lamps. The city
// builder places it and fills the references; every frame the lamp that shows follows the
// waypoint's light state (Stop red, Wait yellow, Go green), and all three are dark when
// the player is more than 200 m from the waypoint. Main thread only.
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

  static constexpr float kLitDistance = 200.0f;  // m from the player

  void OnEnable() override;
  void Update() override;
  // Shows the lamps for the waypoint's light state with the player `playerDistance` m away.
  void ShowLamps(float playerDistance);
};

}  // namespace sky::game
