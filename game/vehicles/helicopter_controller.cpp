#include "game/vehicles/helicopter_controller.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collision.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/world/ai_vehicle.h"

namespace sky::game {

void HelicopterController::OnCreate() {
  RegisterMethod("EngineForceOnStart", [this] { EngineForceOnStart(); });
}

void HelicopterController::Start() {
  if (!HelicopterModel) HelicopterModel = GetComponent<Rigidbody>();
  firstCurrentHeight = transform().position().y;
  tempForwardForce = ForwardForce;
  if (AudioSource* rotor = HelicopterSound.get()) rotor->setPitch(1.2f);
  if (!ControlPanel) ControlPanel = GetComponent<game::ControlPanel>();
  if (game::ControlPanel* panel = ControlPanel.get(); panel && !subscribed) {
    Ref<HelicopterController> self = this;
    panel->KeyPressed.push_back([self](const std::vector<PressedKeyCode>& keys) {
      if (HelicopterController* c = self.get()) c->OnKeyPressed(keys);
    });
    subscribed = true;
  }
  const Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
}

void HelicopterController::OnEnable() {
  tempCurrentHeight = transform().position().y;
  if (!isCarFlying) return;
  // A car stands on its wheels' rays, not on a contact: it is taking off.
  IsOnGround = false;
  grounded_ = false;
  groundSteps_ = 0;
  if (GameObject* shape = flayingCarShape.get()) shape->SetActive(true);
  InvokeRepeating("EngineForceOnStart", 0.1f, 0.05f);
}

void HelicopterController::OnDisable() {
  if (!isCarFlying) return;
  if (GameObject* shape = flayingCarShape.get()) shape->SetActive(false);
}

void HelicopterController::EngineForceOnStart() {
  if (_engineForce <= kFlyingCarLift) {
    hMove.y = 1;
    _engineForce += 1;
    log::Debug("invokeCall");
  } else {
    CancelInvoke();
    log::Debug("Cancelinvoke");
  }
}

bool HelicopterController::Piloted() const {
  if (IAControll) return true;
  if (!GlobalConstant::IsPlayerInHeli) return false;
  // The flag is the player's, not this vehicle's: with a traffic record the vehicle must
  // be the one the player sits in.
  if (!recordLooked) {
    record = GetComponent<AIVehicle>();
    recordLooked = true;
  }
  const AIVehicle* vehicle = record.get();
  return !vehicle || vehicle->vehicleStatus == VehicleStatus::Player;
}

float HelicopterController::LiftShare(float h) const {
  if (EffectiveHeight <= 0) {
    // A broken setting: no fade, a clean step at height 0 instead of a division by zero.
    if (!warnedHeight) {
      log::Warning("HelicopterController: EffectiveHeight " + std::to_string(EffectiveHeight) +
                   " is not above 0; the lift is full below height 0 and none above");
      const_cast<HelicopterController*>(this)->warnedHeight = true;
    }
    return h <= 0 ? 1.0f : 0.0f;
  }
  return Clamp01(1 - Clamp01(h / EffectiveHeight));
}

void HelicopterController::FixedUpdate() {
  Rigidbody* body = HelicopterModel.get();
  if (!body) return;
  const float dt = Time::deltaTime();
  // A contact within the last few steps: resting contacts come and go from step to step.
  groundSteps_ = touched_ ? kGroundSteps : std::max(0, groundSteps_ - 1);
  grounded_ = groundSteps_ > 0;
  touched_ = false;
  const bool piloted = Piloted();
  // Landed with the slider at or below it, the helicopter rests: no lift, push or pull
  // until the slider asks for more height (its lift alone nearly holds it up, and a
  // contact lost for a step must not slide it off the pad).
  const bool resting = !IAControll && grounded_ && GlobalConstant::flySliderValue <= transform().position().y + kRestMargin;
  if (piloted && !resting) {
    Lift(*body);
    Move(*body, dt);
  } else {
    hMove = {0, 0};  // nobody at the controls: it levels out and stays put
  }
  Tilt(dt);
  if (piloted) Steer(dt);
  Boost(dt, piloted);
}

void HelicopterController::Lift(Rigidbody& body) {
  const float u = LiftShare(body.position().y);
  body.AddForce(transform().up() * (body.mass() * _engineForce * u));
}

void HelicopterController::Move(Rigidbody& body, float dt) {
  const float m = body.mass();
  const float turn =
      TurnForce * Lerp(hMove.x, hMove.x * (turnTiltForcePercent - std::fabs(hMove.y)), std::max(0.0f, hMove.y));
  hTurn = Lerp(hTurn, turn, dt * TurnForce);
  body.AddRelativeTorque({0, hTurn * m, 0});
  body.AddRelativeForce({0, 0, std::max(0.0f, hMove.y * ForwardForce * m)});
}

void HelicopterController::Tilt(float dt) {
  hTilt.x = Lerp(hTilt.x, hMove.x * TurnTiltForce, dt);
  hTilt.y = Lerp(hTilt.y, hMove.y * ForwardTiltForce, dt);
  Transform& t = transform();
  t.setLocalEulerAngles({hTilt.y, t.localEulerAngles().y, -hTilt.x});
}

void HelicopterController::Steer(float dt) {
  if (IAControll) {
    hMove.y = isOnTarget ? 0.0f : 0.5f;
    return;
  }
  // Full forward in the air; standing on something, none: a pilot sitting down on the pad
  // does not slide the helicopter off it (nor tip its nose into it), and a landing ends
  // where it touches down.
  hMove.y = grounded_ ? 0.0f : 1.0f;
  hMove.x = Clamp(hMove.x + Input::GetAxis("Mouse X") * xSpeed * dt, -1.0f, 1.0f);
  y += Input::GetAxis("Mouse Y");
  Transform& t = transform();
  const Vec3 here = t.position();
  targetPos = {here.x, GlobalConstant::flySliderValue, here.z};
  // Landed, a lower slider rests it on the ground rather than pressing it in.
  if (grounded_ && targetPos.y <= here.y + kRestMargin) return;
  t.setPosition(Vec3{here.x, Lerp(here.y, targetPos.y, speedToMove * dt), here.z});
}

void HelicopterController::Boost(float dt, bool piloted) {
  bool boosting = false;
  if (piloted && GlobalConstant::isHeliPowerShifting && isPowerShift) {
    if (AudioSource* sound = boostSound.get(); sound && !sound->isPlaying()) {
      sound->Play();
      sound->setVolume(Lerp(sound->volume(), 1.0f, dt * 10));
      log::Debug("boostPlay");
    }
    GlobalConstant::isHeliBoostOn = true;
    heliPowerShifting = MoveTowards(heliPowerShifting, 0.0f, 10 * dt);
    GlobalConstant::heliShiftValueUI = MoveTowards(GlobalConstant::heliShiftValueUI, 0.0f, 0.5f * dt);
    if (heliPowerShifting > 0) {
      ForwardForce = kBoostForwardForce;
    } else {
      isPowerShift = false;
    }
    boosting = isPowerShift && GlobalConstant::isHeliPowerShifting;
  }
  if (boosting) return;
  // An empty vehicle's reserve refills too, but the shared boost flag belongs to the flown one.
  if (piloted) GlobalConstant::isHeliBoostOn = false;
  if (AudioSource* sound = boostSound.get(); sound && sound->isPlaying()) sound->Stop();
  heliPowerShifting = MoveTowards(heliPowerShifting, kBoostReserve, dt);
  // Recharging until full: a boost let go half way does not resume on the rest.
  if (heliPowerShifting < kBoostReserve) isPowerShift = false;
  if (piloted) GlobalConstant::heliShiftValueUI = MoveTowards(GlobalConstant::heliShiftValueUI, 1.0f, 0.05f * dt);
  if (heliPowerShifting == kBoostReserve) isPowerShift = true;
  ForwardForce = tempForwardForce;
}

void HelicopterController::OnKeyPressed(const std::vector<PressedKeyCode>& keys) {
  // A parked helicopter does not hear the keyboard (Space is the jump on foot).
  if (!isActiveAndEnabled() || !Piloted()) return;
  Rigidbody* body = HelicopterModel.get();
  const float dt = Time::deltaTime();
  const float m = body ? body->mass() : 0.0f;
  float dy = hMove.y > 0 ? -dt : (hMove.y < 0 ? dt : 0.0f);
  float dx = hMove.x > 0 ? -dt : (hMove.x < 0 ? dt : 0.0f);
  for (PressedKeyCode key : keys) {
    switch (key) {
      case PressedKeyCode::SpeedUpPressed: _engineForce += 0.1f; break;
      case PressedKeyCode::SpeedDownPressed: _engineForce = std::max(0.0f, _engineForce - 0.12f); break;
      default:
        if (IsOnGround) break;
        switch (key) {
          case PressedKeyCode::ForwardPressed: dy = dt; break;
          case PressedKeyCode::BackPressed: dy = -dt; break;
          case PressedKeyCode::LeftPressed: dx = -dt; break;
          case PressedKeyCode::RightPressed: dx = dt; break;
          case PressedKeyCode::TurnLeftPressed:
            if (body) body->AddRelativeTorque({0, m * (std::fabs(hMove.y) - turnForcePercent), 0});
            break;
          case PressedKeyCode::TurnRightPressed:
            if (body) body->AddRelativeTorque({0, m * (turnForcePercent - std::fabs(hMove.y)), 0});
            break;
          default: break;
        }
    }
  }
  hMove.x = Clamp(hMove.x + dx, -1.0f, 1.0f);
  hMove.y = Clamp(hMove.y + dy, -1.0f, 1.0f);
}

void HelicopterController::OnContactEnter(const Collision&) {
  IsOnGround = true;
  touched_ = true;
}

void HelicopterController::OnContactStay(const Collision&) { touched_ = true; }
void HelicopterController::OnContactExit(const Collision&) { IsOnGround = false; }

float HelicopterController::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Clamp(angle, min, max);
}

}  // namespace sky::game
