// The car's four wheels: their raycast wheels' settings, braking and slip, grip, steering
// and the wheel models that spin, steer and follow the suspension.
#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/vehicles/vehicle_control.h"

namespace sky::game {

namespace {

constexpr float kForwardAsymptote = 5000;   // N
constexpr float kForwardExtremumSlip = 2;   // m/s
constexpr float kForwardAsymptoteSlip = 20; // m/s
constexpr float kSideAsymptote = 7500;      // N
constexpr float kSideAsymptoteSlip = 2;     // m/s
constexpr float kIdleBrake = 1000;          // N m on a wheel with no throttle
constexpr float kGripSpeed = 50;            // display speed at which the side grip peak is its base

}  // namespace

void VehicleControl::SetUpWheel(WheelComponent& w) {
  WheelCollider* physics = w.wheelPhysics.get();
  if (!physics) return;
  const WheelSetting& s = carWheels.setting;
  physics->suspensionDistance = s.Distance;
  physics->suspensionSpring.spring = carSetting.springs;
  physics->suspensionSpring.damper = carSetting.dampers;
  physics->radius = s.Radius;
  physics->mass = s.Weight;
  physics->forwardFriction.extremumValue = carSetting.forwardGrip;
  physics->sidewaysFriction.extremumValue = carSetting.sidewaysGrip;
  physics->forwardFriction.asymptoteValue = kForwardAsymptote;
  physics->forwardFriction.extremumSlip = kForwardExtremumSlip;
  physics->forwardFriction.asymptoteSlip = kForwardAsymptoteSlip;
  physics->forwardFriction.stiffness = carSetting.stiffness;
  physics->sidewaysFriction.asymptoteValue = kSideAsymptote;
  physics->sidewaysFriction.asymptoteSlip = kSideAsymptoteSlip;
  physics->sidewaysFriction.stiffness = carSetting.stiffness;
  w.baseSideExtremum = physics->sidewaysFriction.extremumValue;
}

void VehicleControl::Brakes(WheelComponent& w, bool front) {
  WheelCollider& physics = *w.wheelPhysics;
  if (accel < 0 || brake) {
    // The hand brake alone holds the rear wheels only.
    if (brake && accel >= 0 && front) return;
    if (brake && accel > 0) {
      slip += Clamp01(accel * 0.01f) * (5 - slip);
    } else if (accel < 0) {
      slip += (1 - slip) * (speed <= 1 ? 0.02f : 0.002f);
    }
    wantedRPM = 0;
    physics.brakeTorque = carSetting.brakePower;
    w.rotation = w_rotate;
    return;
  }
  physics.brakeTorque = (accel == 0 || NeutralGear) ? kIdleBrake : 0;
  const float target = speed <= 0 ? 0.01f : (speed <= 100 ? 1.5f : std::fabs(steer) + 1);
  slip = Lerp(slip, target, 0.02f);
  w_rotate = w.rotation;
}

void VehicleControl::Grip(WheelComponent& w) {
  WheelCollider& physics = *w.wheelPhysics;
  const float divisor = std::max(slip + slip2, kMinGripDivisor);
  physics.forwardFriction.asymptoteValue = kForwardAsymptote;
  physics.forwardFriction.extremumSlip = kForwardExtremumSlip;
  physics.forwardFriction.asymptoteSlip = kForwardAsymptoteSlip;
  physics.forwardFriction.stiffness = carSetting.stiffness / divisor;
  physics.sidewaysFriction.stiffness = carSetting.stiffness / divisor;
  physics.sidewaysFriction.extremumSlip = std::fabs(steer) + 0.3f;
  // From the value the wheel was made with, so it never compounds from step to step.
  physics.sidewaysFriction.extremumValue = std::max(w.baseSideExtremum * speed / kGripSpeed, 1.0f);
}

void VehicleControl::WheelModel(WheelComponent& w) {
  const WheelCollider& physics = *w.wheelPhysics;
  const float step = Time::deltaTime();
  w.rotation = std::fmod(w.rotation + step * physics.rpm() * 360 / 60, 360.0f);
  if (w.rotation < 0) w.rotation = 0;
  w.rotation2 = Lerp(w.rotation2, physics.steerAngle, 0.1f);
  GameObject* model = w.wheel.get();
  if (!model) return;
  Transform& t = model->transform();
  t.setLocalRotation(Quat::AngleAxis(w.rotation2, Vec3::up()) * Quat::AngleAxis(w.rotation, Vec3::right()));
  // The model's centre follows the suspension: where the raycast wheel has it, in the car's
  // axes, never above its rest height.
  Vec3 centre;
  Quat pose;
  physics.GetWorldPose(centre, pose);
  Vec3 local = t.parent() ? t.parent()->InverseTransformPoint(centre) : centre;
  local.x = t.localPosition().x;
  local.z = t.localPosition().z;
  local.y = Clamp(local.y, -10.0f, w.pos_y);
  t.setLocalPosition(local);
}

void VehicleControl::Steering(WheelComponent& w) {
  WheelCollider& physics = *w.wheelPhysics;
  if (brake || slip2 > 2) {
    physics.steerAngle = Lerp(physics.steerAngle, steer * w.maxSteer, 0.02f);
    return;
  }
  const float most = std::max(carSetting.maxSteerAngle, 1.0f);
  physics.steerAngle = steer * w.maxSteer / Clamp(speed / most, 1.0f, most);
}

}  // namespace sky::game
