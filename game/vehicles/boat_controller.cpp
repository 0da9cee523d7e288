/*
 * Turns throttle and steering into forces on the boat's body. Update writes the two inputs every
 * frame, and FixedUpdate reads them in each physics step, so an input stays in force until it is
 * overwritten. The forward force builds up in accel from step to step through StepForce. Start
 * must run first: it finds the body, without which FixedUpdate does nothing, and derives the
 * reverse limit from m_FinalSpeed.
 */
#include "game/vehicles/boat_controller.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/core/game_control.h"
#include "game/vehicles/car_components.h"
#include "game/vehicles/drive_vehicle.h"

namespace sky::game {

namespace {

constexpr float kReverseShare = 0.3f;  // the reverse limit as a share of the top force

}  // namespace

float BoatController::Lerp(float from, float to, float t) {
  if (t < 0) return from;
  if (t > 1) return to;
  return from + (to - from) * t;
}

void BoatController::Start() {
  m_body = gameObject().GetComponent<Rigidbody>();
  accelBreak = kReverseShare * m_FinalSpeed;
  initPosition();
}

void BoatController::setInputs(float vertical, float horizontal) {
  m_verticalInput = vertical;
  m_horizontalInput = horizontal;
}

// The rest tilt is stored with its axes swapped, as TiltInput expects; without a sensor it keeps
// its old value.
void BoatController::initPosition() {
  Vec3 a;
  if (readTilt && readTilt(a)) m_androidInputInit = {a.y, a.x};
}

// Looks only at the seat's direct children, and needs both the get-in flag and the Sit status.
bool BoatController::driven() const {
  const CarComponents* parts = gameObject().GetComponent<CarComponents>();
  const GameObject* seat = parts ? parts->sitPoint.get() : nullptr;
  if (!seat) return false;
  for (const Transform* child : seat->transform().children()) {
    const DriveVehicle* driver = child->gameObject().GetComponent<DriveVehicle>();
    if (driver && driver->gettingOnCar && driver->playerCarStatus == PlayerCarStatus::Sit) return true;
  }
  return false;
}

bool BoatController::CanLandAt(const GameObject& handle) const {
  // The ray starts 1 m above the handle and is 2.5 m long, so it ends 1.5 m below it.
  const Vec3 above = handle.transform().position() + Vec3{0, 1.0f, 0};
  const auto hit = Physics::Raycast(above, Vec3::down(), 1.0f + kLandingDrop);
  // Static ground only: the deck of another boat or a floating crate is no landing.
  return hit && !hit->rigidbody;
}

float BoatController::forwardSpeed() const {
  const Rigidbody* body = m_body.get();
  return body ? Dot(body->velocity(), transform().forward()) : 0.0f;
}

void BoatController::Update() {
  if (!readControls) return;
  if (!driven()) {
    // Zeroed rather than left alone, or FixedUpdate would go on driving with the last input after
    // the player gets out.
    setInputs(0, 0);
    return;
  }
  Vec3 a;
  if (readTilt && readTilt(a)) ReadTilt(a);
  else ReadKeysOrPedals();
}

Vec2 BoatController::TiltInput(Vec2 rest, Vec3 a) {
  // With a rest reading of x 0.1, y -0.5, a reading of x 0.3, y -0.8 gives throttle 0.3 and
  // steering 0.2.
  Vec2 input{rest.x - a.y, a.x - rest.y};
  if (input.sqrMagnitude() > 1) input = input.normalized();
  return input;
}

void BoatController::ReadTilt(Vec3 a) {
  const Vec2 input = TiltInput(m_androidInputInit, a);
  setInputs(input.x, input.y);
}

void BoatController::ReadKeysOrPedals() {
  const GameControl* hub = GameControl::manager;
  if (hub && hub->controlMode == ControlMode::touch) {
    // The forward pedal wins when both are pressed; accelBack keeps its own sign, so it must be
    // negative to go astern.
    const float pedal = GameControl::accelFwd != 0 ? GameControl::accelFwd : GameControl::accelBack;
    setInputs(Clamp(pedal, -1.0f, 1.0f), Clamp(GameControl::steerAmount, -1.0f, 1.0f));
  } else {
    setInputs(Clamp(Input::GetAxis("Vertical"), -1.0f, 1.0f), Clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f));
  }
}

float BoatController::StepForce(float force, float v, float F, float I, float reverseLimit) {
  if (v > 0) {
    // Towards the throttle's share of the top force, up or down: a half-open throttle
    // holds half of it.
    force = MoveTowards(force, std::min(v, 1.0f) * F, F * I);
  } else if (v == 0) {
    if (force > 0) force -= F * I;
    if (force < 0) force += F * I;
  } else if (force > -reverseLimit) {
    // Any negative throttle takes off the same amount. With F 100, I 0.005 and a limit of 30, that
    // is 1 N a step, so full ahead turns into full astern in about 130 steps.
    force -= 2 * F * I;
  }
  return force;
}

void BoatController::FixedUpdate() {
  Rigidbody* body = m_body.get();
  if (!body) return;
  const float v = m_verticalInput, h = m_horizontalInput;
  const float dt = Time::deltaTime();
  accel = StepForce(accel, v, m_FinalSpeed, m_InertiaFactor, accelBreak);
  body->AddRelativeForce({0, 0, accel});
  body->AddRelativeTorque({-v * m_accelerationTorqueFactor, h * m_turningFactor, -h * m_turningTorqueFactor});

  const float swing = Clamp01(kMotorRate * dt);
  for (const Ref<GameObject>& motor : m_motors) {
    GameObject* m = motor.get();
    if (!m) continue;
    Vec3 e = m->transform().localEulerAngles();
    // Brings the angle into -180..180 so the motor swings the short way: 350 becomes -10, and at
    // full steering a 0.02 s step moves it a fifth of the way to -70, to -22.
    float yaw = e.y > 180 ? e.y - 360 : e.y;
    yaw += (kMotorSwing * h - yaw) * swing;
    m->transform().setLocalEulerAngles({e.x, yaw, e.z});
  }

  AudioSource* sound = m_boatSound.get();
  if (m_enableAudio && sound) {
    float target = std::max(m_boatAudioMinPitch, std::fabs(v) * m_boatAudioMaxPitch);
    // Applied after the minimum, so going astern can sound lower than idling: 0.4 becomes 0.28 at
    // a slight reverse throttle.
    if (v < 0) target *= kReversePitch;
    sound->setPitch(Lerp(sound->pitch(), target, Clamp01(kPitchRate * dt)));
  }
}

}  // namespace sky::game
