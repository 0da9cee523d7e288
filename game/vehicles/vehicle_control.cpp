/*
 * Runs a car on raycast wheels: OnCreate gathers the parts from the root object and builds the
 * wheels, Update exchanges state with the AIVehicle record, and FixedUpdate turns the driver's
 * inputs into gears, brakes, grip and torque. The record's vehicleStatus decides whose inputs
 * count. Wheels are ordered front right, front left, back right, back left, so an index below 2
 * means a front wheel. Each physics step sums the driven wheels' rpm first, hands the sum to
 * EngineSpeed, and only then calls DriveTorque.
 */
#include "game/vehicles/vehicle_control.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/core/game_control.h"
#include "game/player/third_person_user_control.h"
#include "game/vehicles/car_components.h"

namespace sky::game {

namespace {

constexpr float kTouchSteerRate = 0.07f;     // steering change per step, touch scheme
constexpr float kKeyboardSteerRate = 0.1f;   // the same, keyboard scheme
constexpr float kSlip2Decay = 0.1f;          // per step
constexpr float kCarContactSlip2 = 2.0f;     // grip divisor on a car still touching another

}  // namespace

// A car without a traffic record counts as parked and switched off, so callers need no null test
// of their own.
VehicleStatus VehicleControl::vehicleStatus() const {
  const AIVehicle* ai = AIVScript.get();
  return ai ? ai->vehicleStatus : VehicleStatus::EmptyOff;
}

float VehicleControl::gearRatio() const {
  const auto& gears = carSetting.gears;
  if (gears.empty()) return 0;
  // An index past the list's end gives the last ratio. The empty list has to return earlier, since
  // the upper bound here would be -1.
  return gears[static_cast<size_t>(Clamp(currentGear, 0, static_cast<int>(gears.size()) - 1))];
}

void VehicleControl::OnCreate() {
  Transform& root = transform().root();
  status = root.gameObject().GetComponent<StatusInGame>();
  AIVScript = root.gameObject().GetComponent<AIVehicle>();
  myBody = root.gameObject().GetComponent<Rigidbody>();
  BackLeftWheel = carWheels.wheels.backLeft;
  BackRightWheel = carWheels.wheels.backRight;
  if (carSounds.horn && AIVScript) AIVScript->horn = carSounds.horn;
  // Reads AIVScript, so the record must have been looked up above.
  if (vehicleStatus() == VehicleStatus::EmptyOff) {
    carOff = true;
    for (auto& lamp : carLights.brakeLights)
      if (lamp) lamp->SwitchOff();
    for (auto& lamp : carLights.reverseLights)
      if (lamp) lamp->SwitchOff();
  } else {
    carOff = false;
  }
  if (carSetting.automaticGear) NeutralGear = false;
  BuildWheels();
  // The rest angles are kept once, so each physics step sets the steering wheel from them and the
  // turn does not add up.
  if (GameObject* wheel = carSetting.carSteer.get()) steerCurAngle = wheel->transform().localEulerAngles();
  for (WheelComponent& w : wheels) SetUpWheel(w);
  if (myBody) myBody->setCenterOfMass(carSetting.shiftCentre);
}

void VehicleControl::BuildWheels() {
  const ConnectWheel& c = carWheels.wheels;
  const Ref<GameObject> models[4] = {c.frontRight, c.frontLeft, c.backRight, c.backLeft};
  for (int i = 0; i < 4; ++i) {
    WheelComponent& w = wheels[static_cast<size_t>(i)];
    const bool front = i < 2;
    w.wheel = models[i];
    w.maxSteer = front ? carSetting.maxSteerAngle : 0;
    w.drive = front ? c.frontWheelDrive : c.backWheelDrive;
    GameObject* model = w.wheel.get();
    // A slot without a model gets no wheelPhysics, and the loops in FixedUpdate skip it by that.
    if (!model) continue;
    w.pos_y = model->transform().localPosition().y;
    // The raycast wheel rides on its own child of the car, where the model stands.
    GameObject& mount = scene().CreateObject(model->name(), &transform());
    mount.setLayer(gameObject().layer());
    // Takes the model's position but the car's rotation, so a model turned in its own axes does
    // not turn the wheel's.
    mount.transform().SetPositionAndRotation(model->transform().position(), transform().rotation());
    w.wheelPhysics = &mount.AddComponent<WheelCollider>();
    w.wheelPhysics->groundLayers = wheelGroundLayers;
    w.startPos = mount.transform().localPosition();
  }
}

void VehicleControl::Update() {
  const VehicleStatus driver = vehicleStatus();
  if (driver == VehicleStatus::EmptyOff) {
    SoundsOff(true);
  } else if (carOff) {
    SoundsOff(false);
    carOff = false;
  }
  AIVehicle* ai = AIVScript.get();
  if (!ai) return;
  if (driver == VehicleStatus::AI) {
    ai->AIActive = true;
    return;
  }
  ai->AIActive = false;
  if (driver != VehicleStatus::Player) return;
  // The gearbox figures reach the record only while the player drives; otherwise it keeps the last
  // ones.
  ai->automaticGear = carSetting.automaticGear;
  ai->neutralGear = NeutralGear;
  ai->currentGear = currentGear;
  ai->motorRPM = motorRPM;
  ai->powerShift = powerShift;
  if (!carSetting.automaticGear) {
    if (Input::GetKeyDown(KeyCode::PageUp)) ShiftUp();
    if (Input::GetKeyDown(KeyCode::PageDown)) ShiftDown();
  }
}

void VehicleControl::ReadInputs(VehicleStatus driver) {
  switch (driver) {
    case VehicleStatus::Player: {
      // Leaving here keeps the previous inputs; FixedUpdate then clears accel, while steer and
      // brake hold.
      if (!hasDrive()) break;
      const GameControl* hub = GameControl::manager;
      const ControlMode mode = hub ? hub->controlMode : ControlMode::simple;
      if (mode == ControlMode::touch) {
        // Forward wins when both are given; back counts only while forward is exactly 0.
        accel = GameControl::accelFwd != 0 ? GameControl::accelFwd : GameControl::accelBack;
        // Steering moves a fixed amount per physics step: from 0 to full lock at 1 takes 15 steps
        // here and 10 on the keyboard.
        steer = MoveTowards(steer, GameControl::steerAmount, kTouchSteerRate);
        brake = GameControl::brake;
        shift = GameControl::shift;
      } else {
        steer = MoveTowards(steer, Input::GetAxis("Horizontal"), kKeyboardSteerRate);
        accel = Input::GetAxis("Vertical");
        brake = Input::GetButton("Jump");
        shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
      }
      if (!shift && powerShift > 0) GlobalConstant::isPowerShifting = false;
      break;
    }
    case VehicleStatus::AI:
      if (const AIVehicle* ai = AIVScript.get()) {
        steer = ai->AISteer;
        accel = ai->AIAccel;
        brake = ai->AIBrake;
      }
      break;
    case VehicleStatus::EmptyOn:
      shift = false;
      steer = 0;
      accel = 0;
      brake = false;
      break;
    case VehicleStatus::EmptyOff:
      break;  // a parked car keeps its last inputs
  }
}

void VehicleControl::FixedUpdate() {
  const VehicleStatus driver = vehicleStatus();
  // Comes before the wreck test, so a destroyed car with the player in it still has its drift
  // effects updated.
  if (driver == VehicleStatus::Player) DriftEffects();
  if (status && status->hp <= 0) return;  // a wreck takes no input
  Rigidbody* body = myBody.get();
  if (!body) return;

  speed = body->velocity().magnitude() * kSpeedFactor;
  if (AIVehicle* ai = AIVScript.get()) ai->vehicleSpeed = speed;
  // Must run before lastSpeed is replaced. A drop from 60 to 45 in one step exceeds 10 and sets
  // slip to 60 / 15 = 4; a slip already at 10 or more is left alone.
  if (speed < lastSpeed - 10 && slip < 10) slip = lastSpeed / 15;  // a sudden stop
  lastSpeed = speed;
  slip2 = MoveTowards(slip2, 0, kSlip2Decay);
  if (body->centerOfMass() != carSetting.shiftCentre) body->setCenterOfMass(carSetting.shiftCentre);

  ReadInputs(driver);
  if (!hasDrive()) accel = 0;
  // Full steer turns the wheel 120 degrees about its z axis, so steer 0.5 gives -60.
  if (GameObject* wheel = carSetting.carSteer.get())
    wheel->transform().setLocalEulerAngles({steerCurAngle.x, steerCurAngle.y, steerCurAngle.z + steer * -120});
  if (carSetting.automaticGear) AutomaticGearbox();
  Reverse();
  if (driver != VehicleStatus::EmptyOff) Lamps();
  // Smooths the throttle by keeping nine tenths of the old value. At full throttle from rest it
  // goes 550, then 1045, and settles toward 5500.
  wantedRPM = accel * 5500 * 0.1f + wantedRPM * 0.9f;

  float rpmSum = 0;
  int driven = 0;
  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelComponent& w = wheels[i];
    WheelCollider* physics = w.wheelPhysics.get();
    if (!physics) continue;
    const bool front = i < 2;
    if (w.drive) {
      // In neutral, or braking in reverse or first, the engine does not follow the wheels, so the
      // idle figure scaled by the throttle replaces the wheel's rpm.
      const bool idling = NeutralGear || (brake && currentGear <= 1);
      rpmSum += idling ? carSetting.idleRPM * accel : physics->rpm();
      ++driven;
    }
    Brakes(w, front);
    Grip(w);
    Boost();
    WheelModel(w);
    GroundEffects(w, !front);
  }
  EngineSpeed(rpmSum, driven);
  // A second pass, because EngineSpeed needs the sum over all driven wheels before any of them
  // gets its torque.
  for (WheelComponent& w : wheels) {
    if (!w.wheelPhysics) continue;
    if (w.drive) DriveTorque(w, w.wheelPhysics->motorTorque);
    Steering(w);
  }
  if (driver != VehicleStatus::EmptyOff) EngineSound();
}

void VehicleControl::OnContactEnter(const Collision& contact) {
  // A crash still sounding is not restarted. Volume is the speed over 10 within 0.1 to 1, so a
  // speed of 4 plays at 0.4.
  if (AudioSource* crash = carSounds.crash.get(); crash && !crash->isPlaying()) {
    const float v = myBody ? myBody->velocity().magnitude() : 0;
    crash->setVolume(Clamp(v / 10, 0.1f, 1.0f));
    crash->Play();
  }
  if (!contact.transform || !contact.rigidbody) return;
  VehicleControl* other = contact.transform->root().gameObject().GetComponent<VehicleControl>();
  if (!other || other == this) return;
  // Each car writes the other's slip2, so its own is set by the other car's handler. The cap of 10
  // fades in 100 steps at kSlip2Decay.
  other->slip2 = std::min(contact.relativeVelocity.magnitude(), 10.0f);
  if (Rigidbody* body = myBody.get()) {
    const Vec3 w = body->angularVelocity();
    // Reverses and halves pitch and roll spin, and halves yaw and vertical speed, which works
    // against cars flipping or climbing each other. A spin of (2, 1, 0) becomes (-1, 0.5, 0).
    body->setAngularVelocity({-w.x / 2, w.y / 2, -w.z / 2});
    const Vec3 v = body->velocity();
    body->setVelocity({v.x, v.y / 2, v.z});
  }
}

void VehicleControl::OnContactStay(const Collision& contact) {
  // Only another car counts, and a car has a body: the road and the kerbs (every step,
  // for every car) are passed over without a look at their components.
  if (!contact.transform || !contact.rigidbody) return;
  VehicleControl* other = contact.transform->root().gameObject().GetComponent<VehicleControl>();
  // Replaces the larger value a hard hit left and holds it while the cars touch; once apart it
  // fades from 2 to 0 in 20 steps.
  if (other && other != this) other->slip2 = kCarContactSlip2;
}

void VehicleControl::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("water")) return;
  const CarComponents* parts = transform().root().gameObject().GetComponent<CarComponents>();
  const GameObject* seat = parts ? parts->sitPoint.get() : nullptr;
  // Only a car with the player's control component under its seat ends the game; an empty or AI
  // car entering water changes nothing.
  if (!seat || !seat->GetComponentInChildren<ThirdPersonUserControl>(true)) return;
  GlobalConstant::inCar = false;
  GlobalConstant::isGameOver = true;
}

}  // namespace sky::game
