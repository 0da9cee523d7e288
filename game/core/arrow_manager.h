// The direction arrow carried by the player and by drivable vehicles. The component sits
// on the arrow's pivot object and turns it, every frame, towards its current target at a
// limited rate; `arrow` is the arrow's visible part, shown at start. The play start gives
// the player's arrow its first target, mission points re-target or hide it.
// Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

class ArrowManager : public Component {
 public:
  Ref<GameObject> target;  // where the arrow points; none keeps its rotation
  Ref<GameObject> arrow;   // the visible arrow, shown at start
  Ref<GameObject> bag;     // not touched
  float speed = 200.0f;    // turning speed, radians per second
  float waitTime = 2.0f;   // not read

  void Start() override;
  void Update() override;

  // Hooks for the pizza-shop mission point and for hiding the gun; they do nothing.
  void BagOn() {}
  void BagOf() {}
};

}  // namespace sky::game
