// The control hub of the gameplay scene: the handlers the on-screen control buttons call
// (pedals, steering, hand brake and boost, get in / get out, fire, helicopter boost, the
// flying-car switch, the car camera switch, the flying tutorial's buttons) and the
// control scheme every input-reading component consults. The button state lives in
// static fields that the drive controllers read every physics step; they keep their last
// value until the next button event, across scene loads too.
// Single instance, published in `manager` on creation. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/camera/vehicle_camera.h"
#include "game/core/control_mode.h"

namespace sky::game {

class GameControl : public Component {
 public:
  // Seconds between two accepted get-in/get-out requests.
  static constexpr float kDrivingCoolDown = 3.0f;

  static GameControl* manager;  // the instance, or null

  static float accelFwd;     // forward pedal amount
  static float accelBack;    // reverse pedal amount
  static float steerAmount;  // steering amount
  static bool FlyinControlOn;  // the current car is in flying control
  static bool shift;         // boost button held
  static bool brake;         // hand brake held
  static bool driving;       // the player has asked to be in a vehicle
  static bool isShooting;    // the on-screen fire button is held

  ControlMode controlMode = ControlMode::simple;  // control scheme, set on the scene
  Ref<GameObject> getInVehicle;          // get-in button, shown near a car
  Ref<GameObject> getInBicycle;          // bicycle button
  Ref<GameObject> heliOut;               // helicopter exit button
  Ref<GameObject> changeVehicelControl;  // shown while the car is in flying control
  Ref<GameObject> heliControlTutorial;   // the flying-control tutorial panel

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- button handlers ---
  void VehicleAccelForward(float amount);
  void VehicleAccelBack(float amount);
  void VehicleSteer(float amount);
  void VehicleHandBrake(bool held);
  void VehicleShift(bool held);
  void GetInVehicle();
  void GetOutVehicle();
  void GetInOutBicycle();
  void CarFlyBtn();
  void shootBtn();
  void shootStop();
  void BoostHeli();
  void BoostHeliStop();
  void CameraSwitch();
  void Skip();
  void DontSeeAgain();

 private:
  // True (and the cool-down restarted) when a get-in/get-out request may go ahead.
  bool TakeDrivingRequest();

  Ref<VehicleCamera> vehicleCamera;  // the car camera, from the AI population manager
  float drivingTimer = 0;            // seconds left before the next get-in/get-out request
};

}  // namespace sky::game
