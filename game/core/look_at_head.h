// Keeps its object turned towards `target` every frame (a head or a prop that follows
// something); without a target it keeps its rotation. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

class LookAtHead : public Component {
 public:
  Ref<GameObject> target;  // what to look at (scene data)

  void Update() override;
};

}  // namespace sky::game
