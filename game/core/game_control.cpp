/*
 * Turns button calls into state that other code polls: most handlers only store a value in a
 * static field or in GlobalConstant. Entering and leaving vehicles share one cool-down, which
 * Update runs down and TakeDrivingRequest checks and restarts. The flying switch, the camera
 * switch and the tutorial buttons act at once, on the vehicle, the view index, the time scale and
 * the saved tutorial mark.
 */
#include "game/core/game_control.h"

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/data.h"
#include "game/base/global_constant.h"
#include "game/vehicles/bicycle_rider.h"
#include "game/vehicles/drive_vehicle.h"
#include "game/world/ai_contoller.h"

namespace sky::game {

GameControl* GameControl::manager = nullptr;
float GameControl::accelFwd = 0;
float GameControl::accelBack = 0;
float GameControl::steerAmount = 0;
bool GameControl::FlyinControlOn = false;
bool GameControl::shift = false;
bool GameControl::brake = false;
bool GameControl::driving = false;
bool GameControl::isShooting = false;

namespace {

// An unset reference is skipped, so a scene may leave a panel out.
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void GameControl::OnCreate() {
  // Statics outlive the scene, so flying control left on by an earlier play is cleared here.
  FlyinControlOn = false;
  manager = this;
}

void GameControl::Start() {
  // Without an AI manager the reference stays empty and CameraSwitch does nothing.
  if (AIContoller::manager) vehicleCamera = AIContoller::manager->vehicleCamera;
}

// MoveTowards stops exactly on 0, which the exact comparison in TakeDrivingRequest relies on.
void GameControl::Update() { drivingTimer = MoveTowards(drivingTimer, 0.0f, Time::deltaTime()); }

void GameControl::OnDestroy() {
  // A newer instance may already have taken the slot; it must stay published.
  if (manager == this) manager = nullptr;
}

void GameControl::VehicleAccelForward(float amount) { accelFwd = amount; }
void GameControl::VehicleAccelBack(float amount) { accelBack = amount; }
void GameControl::VehicleSteer(float amount) { steerAmount = amount; }
void GameControl::VehicleHandBrake(bool held) { brake = held; }
void GameControl::VehicleShift(bool held) { shift = held; }

bool GameControl::TakeDrivingRequest() {
  // A refused request leaves the timer alone: after one accepted at 0 s, a press at 2 s fails and
  // one at 3 s can pass.
  if (drivingTimer != 0) return false;
  drivingTimer = kDrivingCoolDown;
  return true;
}

void GameControl::GetInVehicle() {
  if (!TakeDrivingRequest()) return;
  GlobalConstant::isShootControlOn = false;
  driving = true;
}

void GameControl::GetOutVehicle() {
  if (!TakeDrivingRequest()) return;
  GlobalConstant::isShootControlOn = true;
  driving = false;
}

void GameControl::GetInOutBicycle() {
  if (!TakeDrivingRequest()) return;
  GlobalConstant::isShootControlOn = false;
  if (auto* rider = scene().FindObjectOfType<BicycleRider>()) rider->onBicycle = true;
  driving = true;
}

void GameControl::CarFlyBtn() {
  DriveVehicle* drive = scene().FindObjectOfType<DriveVehicle>();
  // Switching off comes before the flying-car test, so the mode can end even when no vehicle is
  // found.
  if (FlyinControlOn) {
    if (drive) drive->SwitchCarControl();
    FlyinControlOn = false;
    Show(changeVehicelControl, false);
    return;
  }
  // Only a flying car flies: elsewhere the button (or its key) does nothing, so an ordinary
  // car never loses its drive to a switch it cannot make.
  if (!drive || !drive->InFlyingCar()) return;
  FlyinControlOn = true;
  // Skip leaves this mark at 0, so the panel returns at the next switch; DontSeeAgain stores 1.
  if (Data::Instance().GetHeliTutorail() == 0) {
    // The play freezes until the tutorial's Skip or DontSeeAgain.
    Time::setTimeScale(0);
    Show(heliControlTutorial, true);
  }
  if (drive) drive->SwitchHeliControl();
  Show(changeVehicelControl, true);
}

void GameControl::shootBtn() {
  isShooting = true;
  log::Info("shoting");
}

void GameControl::shootStop() { isShooting = false; }
void GameControl::BoostHeli() { GlobalConstant::isHeliPowerShifting = true; }
void GameControl::BoostHeliStop() { GlobalConstant::isHeliPowerShifting = false; }

void GameControl::CameraSwitch() {
  VehicleCamera* camera = vehicleCamera.get();
  if (!camera) return;
  // The index runs 0 .. N for N alternative views.
  camera->Switch += 1;
  // With two views the index goes 0, 1, 2, 0; with none it stays 0.
  if (camera->Switch > static_cast<int>(camera->cameraSwitchView.size())) camera->Switch = 0;
}

void GameControl::Skip() {
  Time::setTimeScale(1);
  Show(heliControlTutorial, false);
}

void GameControl::DontSeeAgain() {
  Time::setTimeScale(1);
  Show(heliControlTutorial, false);
  Data::Instance().SetHeliToutial(1);
}

}  // namespace sky::game
