// The fly controls besides the HUD's fly panel: FlyButtonShower shows the fly button (and
// the helicopter's get-out button holder is the hub's) only while the player sits in a
// flying car, so an ordinary car never offers it; HeliBoostButton is the held boost
// button; FlyKeys gives the keyboard scheme the same controls: Page Up / Page Down move
// the fly slider, Shift holds the boost and G is the fly button. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/pointer_events.h"

namespace sky::game {

class DriveVehicle;

class FlyButtonShower : public Component {
 public:
  Ref<GameObject> flyButton;  // the fly button ("CarFlyBtn")

  void Update() override;
};

class HeliBoostButton : public Component, public IPointerHandler {
 public:
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  bool held = false;
};

class FlyKeys : public Component {
 public:
  static constexpr float kSliderRate = 8;  // m per second the slider moves while a key is held

  void Update() override;

 private:
  bool boosting = false;  // the boost this component asked for
};

// The player's get-in machine, or null.
DriveVehicle* PlayerDrive(Scene& scene);

}  // namespace sky::game
