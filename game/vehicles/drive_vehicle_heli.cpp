// The helicopter machine of DriveVehicle and the flying-car switch between it and the car
// machine. It walks the player in and out as the car machine does (the door sounds only
// when the vehicle has a car controller); seated, the helicopter camera follows the
// vehicle, the helicopter weapon shows and the fly controls are up.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/camera/follow_target_camera.h"
#include "game/camera/player_camera.h"
#include "game/camera/vehicle_camera.h"
#include "game/core/game_control.h"
#include "game/core/look_at_head.h"
#include "game/core/sound_manger.h"
#include "game/player/third_person_user_control.h"
#include "game/screens/game_ui.h"
#include "game/vehicles/car_components.h"
#include "game/vehicles/drive_vehicle.h"
#include "game/vehicles/helicopter_controller.h"
#include "game/vehicles/vehicle_control.h"
#include "game/world/ai_contoller.h"
#include "game/world/ai_vehicle.h"

namespace sky::game {

namespace {

constexpr float kDoorOpenYaw = 45.0f;
constexpr float kFlyingCarClimb = 20.0f;  // m over the car's height the slider starts at

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

// The nearest body at or above the handle volume.
Rigidbody* BodyAbove(GameObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent())
    if (auto* body = t->gameObject().GetComponent<Rigidbody>()) return body;
  return nullptr;
}

}  // namespace

bool DriveVehicle::InFlyingCar() const {
  const CarComponents* parts = carComponents.get();
  return (gettingOnCar || gettingOnHeli) && playerCarStatus == PlayerCarStatus::Sit && parts && parts->canFly();
}

void DriveVehicle::HeliHandle(Collider& other) {
  GameControl* hub = GameControl::manager;
  if (hub) Show(hub->getInVehicle, true);
  if (!GetInRequest()) return;
  heliRig = BodyAbove(other.gameObject());
  if (auto* head = gameObject().GetComponentInChildren<LookAtHead>(true)) head->setEnabled(false);
  GameObject& root = other.transform().root().gameObject();
  m_AIVehicle = root.GetComponent<AIVehicle>();
  if (userControl) userControl->GunHide();
  auto* parts = root.GetComponent<CarComponents>();
  if (!parts) return;
  carComponents = parts;
  m_AIVehicle = root.GetComponent<AIVehicle>();
  // Door sounds come from a car controller: a flying car's own, none for the helicopter.
  m_VehicleControl = root.GetComponent<VehicleControl>();
  // A flying car drives on the road too: the car's controls come up for it.
  GlobalConstant::inCar = static_cast<bool>(m_VehicleControl);
  door = parts->door;
  handleTrigger = parts->handleTrigger;
  sitPoint = parts->sitPoint;
  gettingOnCar = false;
  gettingOnBike = false;
  gettingOnHeli = true;
  GlobalConstant::isOnBike = false;
  playerCarStatus = PlayerCarStatus::Idle;
  heliCameraPlaced = false;
  if (hub) Show(hub->getInVehicle, false);
}

void DriveVehicle::HeliCameraOn(bool on) {
  FollowTargetCamera* camera = heliCamera.get();
  if (on) {
    if (PlayerCamera* orbit = playerCamera.get(); orbit && orbit->gameObject().activeSelf())
      orbit->gameObject().SetActive(false);
  }
  if (!camera) return;
  if (on) {
    if (const CarComponents* parts = carComponents.get()) {
      camera->target = &parts->transform().root().gameObject();
      camera->distance = parts->cameraViewSetting.distance;
      camera->height = parts->cameraViewSetting.height;
    }
  }
  GameObject& object = camera->gameObject();
  if (object.activeSelf() != on) object.SetActive(on);
  if (on && !heliCameraPlaced && camera->target) {
    camera->PlaceBehind();
    heliCameraPlaced = true;
  }
  if (!on) heliCameraPlaced = false;
}

void DriveVehicle::ShowFlyControl(bool shown) {
  if (GameUI* hud = gameUI.get()) hud->ShowFlyControl(shown);
}

void DriveVehicle::GunHolder(bool shown) {
  if (AIContoller::manager) Show(AIContoller::manager->PlayerGuns, shown);
}

void DriveVehicle::HeliWeapon(bool shown) {
  if (const CarComponents* parts = carComponents.get()) Show(parts->HeliWeapon, shown);
}

void DriveVehicle::HelicopterEngine(bool on) {
  const CarComponents* parts = carComponents.get();
  if (!parts) return;
  HelicopterController* heli = parts->heliController.get();
  if (!heli) heli = parts->gameObject().GetComponent<HelicopterController>();
  if (heli && !heli->isCarFlying && heli->enabled() != on) heli->setEnabled(on);
}

void DriveVehicle::GetinHeli() {
  log::Debug("GetInHeli");
  Animator* animator = m_Animation.get();
  GameObject* handle = handleTrigger.get();
  GameObject* seat = sitPoint.get();
  if (!handle || !seat) {
    log::Warning("DriveVehicle: the helicopter being entered is gone; back on foot");
    GlobalConstant::IsPlayerInHeli = false;
    BackOnFoot(nullptr);
    return;
  }
  const float t = StateTime();
  if (playerCarStatus < PlayerCarStatus::Sit) {
    // The helicopter's controls come up with the pilot seated: the slider where the
    // helicopter is, so it stays put until the player raises it.
    if (ClimbIn(t, *handle, *seat) && !InFlyingCar()) {
      if (GameUI* hud = gameUI.get()) hud->SetFlySlider(carComponents->transform().position().y);
      ShowFlyControl(true);
    }
    return;
  }
  switch (playerCarStatus) {
    case PlayerCarStatus::Sit:
      log::Debug("HeliSit");
      GlobalConstant::isOnVehicle = true;
      GlobalConstant::IsPlayerInHeli = true;
      GunHolder(false);
      HeliWeapon(true);
      HeliCameraOn(true);
      if (m_AIVehicle) m_AIVehicle->vehicleStatus = VehicleStatus::Player;
      HelicopterEngine(true);
      if (GameControl* hub = GameControl::manager) Show(hub->heliOut, true);
      if (GlobalConstant::isCarInWater || GetOutRequest()) {
        GlobalConstant::IsPlayerInHeli = false;
        if (GameControl* hub = GameControl::manager) Show(hub->heliOut, false);
        if (!GlobalConstant::isCarInWater) ShowFlyControl(false);
        SetCarStatus(5);
        Restart();
        if (m_AIVehicle) m_AIVehicle->vehicleStatus = VehicleStatus::EmptyOn;
        // Nobody at the controls: the helicopter's controller goes off with the pilot.
        HelicopterEngine(false);
        PlayDoorSound(true);
        if (GlobalConstant::isCarInWater) GameControl::driving = false;
        playerCarStatus = PlayerCarStatus::OutCar;
        if (SoundManger* sounds = soundMangaer.get()) sounds->GamePlay();
      }
      break;
    case PlayerCarStatus::OutCar:
      if (auto* head = gameObject().GetComponentInChildren<LookAtHead>(true)) head->setEnabled(true);
      GlobalConstant::isCarInWater = false;
      if (t > 0.1f && t <= 0.3f) SwingDoor(door.get(), kDoorOpenYaw, 250);
      if (t > 0.3f && t < 1) WalkTo(*handle);
      if (t >= 1) {
        HeliWeapon(false);
        SetCarStatus(6);
        Restart();
        playerCarStatus = PlayerCarStatus::CloseDoor;
      }
      break;
    case PlayerCarStatus::CloseDoor:
      HeliCameraOn(false);
      if (PlayerCamera* orbit = playerCamera.get(); orbit && !orbit->gameObject().activeSelf())
        orbit->gameObject().SetActive(true);
      GunHolder(true);
      HeliWeapon(false);
      WalkTo(*handle);
      if (t > 0.2f && t <= 0.5f) {
        SwingDoor(door.get(), 0, 250);
        if (animator) animator->SetBool("DriveCar", false);
      }
      if (t > 0.5f) {
        if (GameObject* d = door.get()) d->transform().setLocalRotation(Quat::identity());
        PlayDoorSound(false);
        BackOnFoot(handle);
      }
      break;
    default:  // climbing in: ClimbIn
      break;
  }
}

void DriveVehicle::SwitchHeliControl() {
  // The fly button belongs to flying cars: in any other vehicle it does nothing.
  if (!InFlyingCar()) {
    log::Debug("DriveVehicle: this vehicle cannot fly");
    return;
  }
  gettingOnHeli = true;
  gettingOnCar = false;
  handleTrigger = carComponents->handleTrigger;
  CarCameraOn(false);
  heliCameraPlaced = false;
  HeliCameraOn(true);
  playerCarStatus = PlayerCarStatus::Sit;
  ShowFlyControl(true);
  const float wanted = carComponents->transform().position().y + kFlyingCarClimb;
  if (GameUI* hud = gameUI.get()) hud->SetFlySlider(wanted);
  else GlobalConstant::flySliderValue = wanted;
  GlobalConstant::heliShiftValueUI = 1;
}

void DriveVehicle::SwitchCarControl() {
  if (!InFlyingCar()) {
    log::Debug("DriveVehicle: this vehicle cannot fly");
    return;
  }
  gettingOnHeli = false;
  gettingOnCar = true;
  handleTrigger = carComponents->handleTrigger;
  HeliCameraOn(false);
  cameraPlaced = false;
  CarCameraOn(true);
  playerCarStatus = PlayerCarStatus::Sit;
  ShowFlyControl(true);
  HeliWeapon(false);
  currentHight = GlobalConstant::flySliderValue;
  GlobalConstant::IsPlayerInHeli = false;
}

}  // namespace sky::game
