// A showroom model the player turns by dragging it: while a press that began on the model
// is held (the mouse button or a finger), it turns about the world's down axis through
// its own position by that pointer's sideways motion. Main thread only.
#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace sky::game {

class RotaeObject : public Component {
 public:
  float Speed = 0;              // not used
  float rotationSpeed = 0.2f;  // degrees per unit of "Mouse X"

  void Update() override;

 private:
  static constexpr int kNoPointer = -2;
  static constexpr int kMouse = -1;  // fingers are their ids, from 0

  bool PointerOnObject(Vec2 screenPoint) const;
  void TakePress();
  int pointer_ = kNoPointer;  // the pointer dragging the model
};

}  // namespace sky::game
