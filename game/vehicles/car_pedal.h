// One held button of the car's on-screen controls: while a finger (or the mouse) holds it,
// the control hub's matching pedal, steering, hand brake or boost handler gets its value,
// and letting go (or the button being hidden) hands back 0. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace sky::game {

enum class CarPedalKind { Accelerate, Reverse, SteerLeft, SteerRight, HandBrake, Boost };

class CarPedal : public Component, public IPointerHandler {
 public:
  CarPedalKind kind = CarPedalKind::Accelerate;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;
  bool held() const { return held_; }

 private:
  void Apply(bool held);
  bool held_ = false;
};

// Shows the car's on-screen controls (its first child) in the touch scheme while the
// player sits in a car, in place of the on-foot controls, and hides them otherwise.
class CarControlsShower : public Component {
 public:
  void Update() override;
};

}  // namespace sky::game
