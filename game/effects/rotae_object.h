// A showroom model the player turns by dragging it: while a press that began on the model
// is held, it turns about the world's down axis through its own position by the pointer's
// sideways motion. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class RotaeObject : public Component {
 public:
  float Speed = 0;              // not used
  float rotationSpeed = 0.2f;  // degrees per unit of "Mouse X"

  void Update() override;

 private:
  bool PointerOnObject() const;
  bool dragging_ = false;
};

}  // namespace sky::game
