/*
 * Polls shared flags and input each frame and turns them into calls on the GameControl hub or the
 * HUD; no vehicle is moved from here. The boost has two sources, the pointer button and Shift, and
 * each keeps its own flag of what it started. The hub pointer may be null, so it is tested before
 * use.
 */
#include "game/vehicles/fly_controls.h"

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/slider.h"
#include "game/base/global_constant.h"
#include "game/core/game_control.h"
#include "game/screens/game_ui.h"
#include "game/vehicles/drive_vehicle.h"

namespace sky::game {

namespace {

bool TouchScheme() { return GameControl::manager && GameControl::manager->controlMode == ControlMode::touch; }

}  // namespace

DriveVehicle* PlayerDrive(Scene& scene) { return scene.FindObjectOfType<DriveVehicle>(); }

void FlyButtonShower::Update() {
  GameObject* button = flyButton.get();
  if (!button) return;
  const DriveVehicle* drive = PlayerDrive(scene());
  const bool shown = drive && drive->InFlyingCar() && GlobalConstant::isOnVehicle;
  // Switched only on a change, so a button already in the wanted state is left alone.
  if (button->activeSelf() != shown) button->SetActive(shown);
}

void HeliBoostButton::OnPointerDown(const PointerEventData&) {
  held = true;
  if (GameControl* hub = GameControl::manager) hub->BoostHeli();
}

void HeliBoostButton::OnPointerUp(const PointerEventData&) {
  held = false;
  if (GameControl* hub = GameControl::manager) hub->BoostHeliStop();
}

void HeliBoostButton::OnDisable() {
  // A button hidden while pressed may get no pointer-up, so the release is sent here; without a
  // press it must not stop a boost held by Shift.
  if (held) OnPointerUp({});
}

void FlyKeys::Update() {
  GameControl* hub = GameControl::manager;
  if (!hub || TouchScheme()) return;
  if (GlobalConstant::IsPlayerInHeli) {
    // Both keys together cancel to 0. One key over a 0.02 s frame moves the slider 8 * 0.02 = 0.16
    // m.
    const float dir = (Input::GetKey(KeyCode::PageUp) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::PageDown) ? 1.0f : 0.0f);
    if (dir != 0) {
      if (auto* hud = scene().FindObjectOfType<GameUI>())
        hud->SetFlySlider(GlobalConstant::flySliderValue + dir * kSliderRate * Time::deltaTime());
    }
  }
  // Leaving the helicopter with Shift still down makes this false, so the stop is still sent.
  const bool shift = GlobalConstant::IsPlayerInHeli && (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift));
  if (shift != boosting) {
    boosting = shift;
    if (shift) hub->BoostHeli();
    else hub->BoostHeliStop();
  }
  if (Input::GetKeyDown(KeyCode::G)) {
    const DriveVehicle* drive = PlayerDrive(scene());
    if (drive && drive->InFlyingCar() && GlobalConstant::isOnVehicle) hub->CarFlyBtn();
  }
}

}  // namespace sky::game
