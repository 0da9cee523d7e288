// A raycast wheel on a car or a bike: put on a child object of the car (the object's
// position is the wheel's mount point), it drives the nearest Rigidbody at or above it.
// Every physics step, before the world steps, it casts a ray down the body's up axis past
// the car's own shapes and any trigger volume, pushes the body up with its suspension,
// and puts the tyre's forward and sideways grip on it at the contact point (see
// engine/vehicle/README.md for the model). Settings are plain fields read at every step;
// values out of range (NaN, negative, zero radius) are read as the nearest sound value,
// so nothing non-finite ever reaches the body. Disabled, it does nothing and reports no
// ground. Main thread only.
#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/step_participant.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/ref.h"
#include "engine/vehicle/wheel_friction_curve.h"
#include "engine/vehicle/wheel_hit.h"

namespace sky {

class Rigidbody;

class WheelCollider : public Component, public PhysicsStepParticipant {
 public:
  // --- settings ---
  float suspensionDistance = 0.3f;  // m, travel of the suspension below the mount point
  JointSpring suspensionSpring;
  float radius = 0.5f;              // m
  float mass = 20.0f;               // kg, the wheel's own (its spin inertia is mass r^2 / 2)
  WheelFrictionCurve forwardFriction = DefaultForwardFriction();
  WheelFrictionCurve sidewaysFriction = DefaultSidewaysFriction();
  float motorTorque = 0;            // N m, positive drives forward
  float brakeTorque = 0;            // N m, >= 0
  float steerAngle = 0;             // degrees about the body's up axis, positive turns right
  LayerMask groundLayers = layers::kDefaultRaycastLayers;  // what the ray may stand on

  // --- what the last step found ---
  // Revolutions per minute, positive rolling forward.
  float rpm() const;
  bool isGrounded() const { return grounded_; }
  // False (and `hit` untouched) when the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Where to draw the wheel: its centre and its rotation (steer and spin), following the
  // body's transform (interpolated bodies included).
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  // The body it drives, or null.
  Rigidbody* attachedRigidbody() const { return body_.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void BeforeWorldStep(float step) override;

 private:
  void FindBody();
  void Hang(float step, Vec3 localMount, float travel);

  // The settings of the last step: a change wakes a sleeping car.
  float lastMotor_ = 0, lastBrake_ = 0, lastSteer_ = 0;
  Ref<Rigidbody> body_;
  const Transform* parentSeen_ = nullptr;  // the parent the body was looked up under
  bool grounded_ = false;
  WheelHit hit_;
  float angularVelocity_ = 0;  // rad/s, positive rolling forward
  float spinAngle_ = 0;        // degrees, for the drawn wheel
  Vec3 localCentre_;           // the wheel's centre in the body's axes, metres from its origin
};

}  // namespace sky
