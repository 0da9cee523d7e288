// DriveVehicle's bike machine: walk to the bike's handle point, climb on (the AI rider is
// thrown off as the player takes the seat), ride with the car camera behind the bike, and
// climb off back onto the handle point. No door, no sounds.
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/transform.h"
#include "game/base/global_constant.h"
#include "game/camera/vehicle_camera.h"
#include "game/core/look_at_head.h"
#include "game/player/third_person_user_control.h"
#include "game/vehicles/bike_components.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/drive_vehicle.h"
#include "game/world/ai_vehicle.h"

namespace sky::game {

namespace {

// The values written here are 1 climbing on, 2 riding and 3 climbing off, the same numbers as
// PlayerBikeStatus; OffBike writes 0 itself. A missing animator is tolerated.
void SetBikeStatus(Animator* animator, float value) {
  if (animator) animator->SetFloat("BikeStatus", value);
}

}  // namespace

// Expects root to carry BikeComponents, since the handle and seat are read from it at once. The AI
// vehicle may be absent; later uses check for it.
void DriveVehicle::TakeBike(GameObject& root) {
  bikeComponents = root.GetComponent<BikeComponents>();
  carComponents = nullptr;  // the camera follows this bike, not the last car
  m_AIVehicle = root.GetComponent<AIVehicle>();
  m_BikeControl = root.GetComponent<BikeControl>();
  handleTrigger = bikeComponents->handleTrigger;
  sitPoint = bikeComponents->sitPoint;
  GlobalConstant::isOnBike = true;
  gettingOnCar = false;
  gettingOnBike = true;
  playerBikeStatus = PlayerBikeStatus::Idle;
  cameraPlaced = false;
}

// Turning on copies the bike's framing into the shared camera before CarCameraOn does the
// switching. Turning off leaves those settings in place.
void DriveVehicle::BikeCameraOn(bool on) {
  VehicleCamera* camera = vehicleCamera.get();
  if (on && camera) {
    if (const BikeComponents* parts = bikeComponents.get()) {
      camera->cameraSwitchView = parts->cameraViewSetting.cameraViews;
      camera->distance = parts->cameraViewSetting.distance;
      camera->height = parts->cameraViewSetting.height;
      camera->Angle = parts->cameraViewSetting.Angle;
      camera->target = &parts->transform().root().gameObject();
    }
  }
  CarCameraOn(on);
}

// Runs once per frame. t is read before the switch, so a state entered this frame is first handled
// on the next one.
void DriveVehicle::GetinBike() {
  Animator* animator = m_Animation.get();
  GameObject* handle = handleTrigger.get();
  GameObject* seat = sitPoint.get();
  if (!handle || !seat) {
    log::Warning("DriveVehicle: the bike being ridden is gone; back on foot");
    OffBike();
    return;
  }
  const float t = StateTime();
  switch (playerBikeStatus) {
    case PlayerBikeStatus::Idle:
      // Parented to the seat, the player is carried along if the bike moves. The test avoids
      // reparenting on every frame of the walk; OffBike undoes it.
      if (transform().parent() != &seat->transform()) transform().SetParent(&seat->transform());
      ComponentsStatus(false);
      if (WalkTo(*handle)) {
        Restart();
        SetBikeStatus(animator, 1);
        if (animator) {
          animator->SetBool("DriveBike", true);
          animator->Play("Drive Bike", 0, 0);
        }
        playerBikeStatus = PlayerBikeStatus::GettingOn;
      }
      break;
    case PlayerBikeStatus::GettingOn:
      if (BikeComponents* parts = bikeComponents.get()) parts->driving = false;
      // The first 0.4 of the clip plays at the handle point: at t = 0.3 the player stays put, at
      // 0.5 he moves towards the seat.
      if (t > 0.4f && t < 1) WalkTo(*seat);
      // Reaching t = 1 is not enough while the animator still reports the climbing state. Without
      // an animator, time alone decides.
      if (t >= 1 && !(animator && animator->IsName("Drive Bike"))) {
        // The walk may end short of the seat, so the pose is set exactly before riding starts.
        transform().SetPositionAndRotation(seat->transform().position(), seat->transform().rotation());
        SetBikeStatus(animator, 2);
        Restart();
        playerBikeStatus = PlayerBikeStatus::Sit;
      }
      break;
    case PlayerBikeStatus::Sit:
      GlobalConstant::isOnVehicle = true;
      BikeCameraOn(true);
      if (m_AIVehicle) m_AIVehicle->vehicleStatus = VehicleStatus::Player;
      // A get-out request has no effect until the riding state's time reaches 1.
      if (t >= 1 && GetOutRequest()) {
        SetBikeStatus(animator, 3);
        Restart();
        if (m_AIVehicle) m_AIVehicle->vehicleStatus = VehicleStatus::EmptyOn;
        playerBikeStatus = PlayerBikeStatus::GettingOff;
      }
      break;
    case PlayerBikeStatus::GettingOff:
      GlobalConstant::isOnVehicle = false;
      if (auto* head = gameObject().GetComponentInChildren<LookAtHead>(true)) head->setEnabled(true);
      BikeCameraOn(false);
      if (t > 0.4f && t <= 0.8f) WalkTo(*handle);
      // If a long frame jumps from t = 0.35 to 0.85, the walk is skipped and this still lands the
      // player on the handle point.
      if (t > 0.8f) {
        transform().SetPositionAndRotation(handle->transform().position(), transform().rotation());
        OffBike();
      }
      break;
  }
}

// Serves both the normal climb-off and a ride cut short because the handle or seat is gone, so it
// repeats resets GettingOff may already have made.
void DriveVehicle::OffBike() {
  GlobalConstant::isOnBike = false;
  GlobalConstant::isOnVehicle = false;
  gettingOnBike = false;
  transform().SetParent(nullptr);
  // After a normal climb-off the status is already EmptyOn; this covers a ride cut short while
  // seated.
  if (m_AIVehicle && m_AIVehicle->vehicleStatus == VehicleStatus::Player)
    m_AIVehicle->vehicleStatus = VehicleStatus::EmptyOn;
  ComponentsStatus(true);
  BikeCameraOn(false);
  // Keeps the heading and drops the lean taken from the bike: angles (10, 90, 5) become (0, 90,
  // 0).
  const float yaw = transform().eulerAngles().y;
  transform().setEulerAngles({0, yaw, 0});
  playerBikeStatus = PlayerBikeStatus::Idle;
  if (auto* head = gameObject().GetComponentInChildren<LookAtHead>(true)) head->setEnabled(true);
  if (Animator* animator = m_Animation.get()) {
    animator->SetBool("DriveBike", false);
    animator->SetFloat("BikeStatus", 0);
  }
  if (userControl) userControl->GunShow();
}

}  // namespace sky::game
