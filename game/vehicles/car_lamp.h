// A brake or reverse lamp of a car: its brightness moves towards what the drive controller
// asks, and the lit glass (the lamp object's first child) shows only while it is not 0.
// Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky::game {

class CarLamp : public Component {
 public:
  static constexpr float kOn = 8.0f;        // brightness of a lit lamp
  static constexpr float kPerStep = 0.5f;   // brightness change per physics step

  float intensity = 0;  // current brightness, 0..kOn

  // One physics step towards `target`.
  void MoveTowards(float target);
  // Straight off.
  void SwitchOff();
  bool lit() const { return intensity != 0; }

 private:
  void Show();
};

}  // namespace sky::game
