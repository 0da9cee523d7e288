#include "engine/vehicle/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/vehicle/tyre_model.h"

namespace sky {

namespace {

constexpr float kMinRadius = 0.01f;    // m
constexpr float kMaxLength = 100.0f;   // m, of radius and travel
constexpr float kMaxSpring = 1e9f;     // N/m and N s/m
constexpr float kMaxSteer = 360.0f;    // degrees

float InRange(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The wheel's rolling direction in the ground plane, or a fallback when it points into it.
Vec3 InPlane(Vec3 dir, Vec3 normal, Vec3 fallback) {
  Vec3 d = dir - normal * Dot(dir, normal);
  return d.sqrMagnitude() > 1e-8f ? d.normalized() : fallback;
}

// The mass a push along `dir` at `point` meets: the body's, less what its turn gives way.
float EffectiveMass(const Rigidbody& body, Vec3 point, Vec3 dir) {
  const Quat rotation = body.rotation();
  const Vec3 arm = Cross(point - body.worldCenterOfMass(), dir);
  const Vec3 localArm = rotation.inverse() * arm;
  const Vec3 inertia = body.inertiaTensor();
  const float turn = localArm.x * localArm.x / inertia.x + localArm.y * localArm.y / inertia.y +
                     localArm.z * localArm.z / inertia.z;
  const float give = 1.0f / body.mass() + (std::isfinite(turn) ? turn : 0.0f);
  return 1.0f / give;
}

}  // namespace

float WheelCollider::rpm() const { return angularVelocity_ * 60.0f / (2.0f * std::numbers::pi_v<float>); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  const Rigidbody* owner = body_.get();
  const Transform& body = owner ? owner->transform() : transform();
  const Quat bodyRotation = body.rotation();
  const Quat mountRotation = bodyRotation.inverse() * transform().rotation();
  const float steer = InRange(steerAngle, -kMaxSteer, kMaxSteer, 0);
  position = owner ? body.position() + bodyRotation * localCentre_ : transform().position();
  rotation = bodyRotation * mountRotation * Quat::AngleAxis(steer, Vec3::up()) *
             Quat::AngleAxis(spinAngle_, Vec3::right());
}

void WheelCollider::OnEnable() {
  FindBody();
  grounded_ = false;
  if (PhysicsSystem* system = PhysicsSystem::active()) JoinStep(*system);
}

void WheelCollider::OnDisable() {
  LeaveStep();
  grounded_ = false;
}

void WheelCollider::FindBody() {
  body_ = gameObject().GetComponentInParent<Rigidbody>();
  parentSeen_ = transform().parent();
}

void WheelCollider::Hang(float step, Vec3 localMount, float travel) {
  grounded_ = false;
  TyreSetup setup;
  setup.radius = InRange(radius, kMinRadius, kMaxLength, 0.5f);
  setup.inertia = std::max(InRange(mass, 0, 1e6f, 20.0f), 0.1f) * setup.radius * setup.radius * 0.5f;
  setup.motorTorque = motorTorque;
  setup.brakeTorque = brakeTorque;
  angularVelocity_ = SpinInAir(setup, angularVelocity_, step);
  localCentre_ = localMount - Vec3::up() * travel;
}

void WheelCollider::BeforeWorldStep(float step) {
  if (!body_ || transform().parent() != parentSeen_) FindBody();
  Rigidbody* body = body_.get();
  PhysicsSystem* system = stepSystem();
  if (!system || !body || !body->isActiveAndEnabled()) {
    grounded_ = false;
    return;
  }
  // A car at rest is let fall asleep (its wheels only hold it up, see below); it sleeps
  // on, wheels and all, until something wakes it or the driver's settings change.
  const bool settingsChanged = motorTorque != lastMotor_ || brakeTorque != lastBrake_ || steerAngle != lastSteer_;
  lastMotor_ = motorTorque;
  lastBrake_ = brakeTorque;
  lastSteer_ = steerAngle;
  if (body->IsSleeping()) {
    if (!settingsChanged) {
      angularVelocity_ = 0;
      return;
    }
    body->WakeUp();
  }
  const float r = InRange(radius, kMinRadius, kMaxLength, 0.5f);
  const float travel = InRange(suspensionDistance, 0, kMaxLength, 0);
  const float target = InRange(suspensionSpring.targetPosition, 0, 1, 0.5f);
  const float spring = InRange(suspensionSpring.spring, 0, kMaxSpring, 0);
  const float damper = InRange(suspensionSpring.damper, 0, kMaxSpring, 0);
  const float steer = InRange(steerAngle, -kMaxSteer, kMaxSteer, 0);

  // The mount in the body's own axes, read from the transforms (which show one placement,
  // interpolated or not), then placed where the simulation has the body.
  const Transform& bodyTransform = body->transform();
  const Quat shownRotation = bodyTransform.rotation();
  const Vec3 localMount = shownRotation.inverse() * (transform().position() - bodyTransform.position());
  const Quat mountRotation = shownRotation.inverse() * transform().rotation();
  const Quat bodyRotation = body->rotation();
  const Vec3 up = bodyRotation * Vec3::up();
  const Vec3 mount = body->position() + bodyRotation * localMount;
  if (!Finite(mount) || !Finite(up) || body->isKinematic()) {
    Hang(step, localMount, travel);
    return;
  }

  const float length = travel + r;
  std::optional<RaycastHit> ground = system->RaycastPastBody(*body, mount, -up, length, groundLayers);
  if (!ground) {
    Hang(step, localMount, travel);
    return;
  }

  // Suspension: compression from full travel; its rate is how fast the mount closes on
  // the ground along the ray: its speed into the ground (a moving platform's taken off)
  // over the ray's slant to the ground. Not the speed along the body's up axis, which a
  // tilted car driving fast would read as compression.
  const Vec3 point = ground->point;
  const Vec3 normal = ground->normal;
  Vec3 velocity = body->GetPointVelocity(point);
  Vec3 mountVelocity = body->GetPointVelocity(mount);
  if (ground->rigidbody) {
    velocity = velocity - ground->rigidbody->GetPointVelocity(point);
    mountVelocity = mountVelocity - ground->rigidbody->GetPointVelocity(point);
  }
  const float compression = std::clamp(length - ground->distance, 0.0f, length);
  const float compressionRate = -Dot(mountVelocity, normal) / std::max(Dot(up, normal), 0.1f);
  const float load =
      std::max(0.0f, spring * (compression - travel * target) + damper * compressionRate);

  // The tyre's axes in the ground plane, steered about the body's up axis.
  const Quat wheelRotation = bodyRotation * mountRotation * Quat::AngleAxis(steer, Vec3::up());
  const Vec3 forward = InPlane(wheelRotation * Vec3::forward(), normal, InPlane(bodyRotation * Vec3::forward(), normal, Vec3::forward()));
  const Vec3 sideways = Cross(normal, forward).normalized();
  const Vec3 gravity = system->gravity();
  const float normalGravity = -Dot(gravity, normal);

  TyreSetup setup;
  setup.radius = r;
  setup.inertia = std::max(InRange(mass, 0, 1e6f, 20.0f), 0.1f) * r * r * 0.5f;
  setup.motorTorque = motorTorque;
  setup.brakeTorque = brakeTorque;
  setup.forward = forwardFriction;
  setup.sideways = sidewaysFriction;
  TyreContact contact;
  contact.normalLoad = load;
  // The share of the car this wheel holds up (its load against gravity into the ground),
  // of the mass a push at the contact meets along each direction.
  const float share = std::clamp(load / std::max(normalGravity, 1.0f) / body->mass(), 0.0f, 1.0f);
  contact.forwardMass = share * EffectiveMass(*body, point, forward);
  contact.sidewaysMass = share * EffectiveMass(*body, point, sideways);
  contact.forwardSpeed = Dot(velocity, forward);
  contact.sidewaysSpeed = Dot(velocity, sideways);
  // Gravity pulls the whole share at its centre of mass, which is more than the contact's
  // mass feels: what the wheel must hold is the share's weight along the ground.
  const float shareMass = share * body->mass();
  contact.forwardGravity = contact.forwardMass > 0 ? Dot(gravity, forward) * shareMass / contact.forwardMass : 0.0f;
  contact.sidewaysGravity = contact.sidewaysMass > 0 ? Dot(gravity, sideways) * shareMass / contact.sidewaysMass : 0.0f;
  const TyreResult tyre = StepTyre(setup, contact, angularVelocity_, step);

  const Vec3 force = normal * load + forward * tyre.forwardForce + sideways * tyre.sidewaysForce;
  // Driven, the wheel keeps its car awake; otherwise the car may fall asleep at rest.
  if (motorTorque != 0)
    body->AddForceAtPosition(force, point);
  else
    body->AddRestingForceAtPosition(force, point);

  angularVelocity_ = tyre.angularVelocity;
  spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * step * (180.0f / std::numbers::pi_v<float>), 360.0f);
  localCentre_ = localMount - Vec3::up() * std::max(ground->distance - r, 0.0f);
  grounded_ = true;
  hit_.collider = ground->collider;
  hit_.point = point;
  hit_.normal = normal;
  hit_.forwardDir = forward;
  hit_.sidewaysDir = sideways;
  hit_.force = load;
  hit_.forwardSlip = tyre.forwardSlip;
  hit_.sidewaysSlip = tyre.sidewaysSlip;
}

}  // namespace sky
