/*
 * Turns presses on the on-screen car buttons into calls on the control hub, and swaps the car's
 * panel with the on-foot controls. Press, release and hiding all go through Apply(), so a button
 * has one place that sends its value and its 0.
 */
#include "game/vehicles/car_pedal.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/touch/touch_controls.h"
#include "game/base/global_constant.h"
#include "game/core/game_control.h"

namespace sky::game {

void CarPedal::OnPointerDown(const PointerEventData&) { Apply(true); }
void CarPedal::OnPointerUp(const PointerEventData&) { Apply(false); }

void CarPedal::OnDisable() {
  // Only a held button sends its release; hiding an idle one must not zero a value that another
  // button has set.
  if (held_) Apply(false);
}

void CarPedal::Apply(bool held) {
  // Recorded before the hub check, so held() is right even without a hub.
  held_ = held;
  GameControl* hub = GameControl::manager;
  if (!hub) return;
  switch (kind) {
    case CarPedalKind::Accelerate: hub->VehicleAccelForward(held ? 1.0f : 0.0f); break;
    case CarPedalKind::Reverse: hub->VehicleAccelBack(held ? -1.0f : 0.0f); break;
    case CarPedalKind::SteerLeft: hub->VehicleSteer(held ? -1.0f : 0.0f); break;
    case CarPedalKind::SteerRight: hub->VehicleSteer(held ? 1.0f : 0.0f); break;
    case CarPedalKind::HandBrake: hub->VehicleHandBrake(held); break;
    case CarPedalKind::Boost: hub->VehicleShift(held); break;
  }
}

void CarControlsShower::Update() {
  Transform* panel = transform().GetChild(0);
  if (!panel) return;
  const bool touch = GameControl::manager && GameControl::manager->controlMode == ControlMode::touch;
  const bool shown = touch && GlobalConstant::isOnVehicle && GlobalConstant::inCar;
  // Everything below runs only when the panel's state changes, not on every frame.
  if (panel->gameObject().activeSelf() == shown) return;
  panel->gameObject().SetActive(shown);
  // The on-foot controls make way for the car's while driving.
  if (TouchControls* foot = TouchControls::instance(); foot && touch) foot->SetVisible(!shown);
}

}  // namespace sky::game
