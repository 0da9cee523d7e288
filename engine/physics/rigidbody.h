// A body simulated by the physics world: the shapes on its object and on children
// without a body of their own form its collision shape. Dynamic bodies are moved by the
// physics step, which writes their placement back to the transform; kinematic bodies
// follow MovePosition/MoveRotation (with a velocity that carries what they touch) or
// their transform. Writing the transform's position or rotation directly teleports the
// body at the next physics step (velocity kept). Forces added between steps act in the
// next step. Angular values are radians per second. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace sky {

namespace physics_detail {
struct BodyState;
class World;
}  // namespace physics_detail

enum class ForceMode {
  Force,           // newtons (or newton metres), over the step, scaled by 1/mass
  Acceleration,    // m/s^2 (or rad/s^2), over the step, whatever the mass
  Impulse,         // newton seconds, at once, scaled by 1/mass
  VelocityChange,  // m/s (or rad/s), at once, whatever the mass
};

// Locks on a body's motion. Rotation locks are about the body's own local axes (a bike
// frozen about its z axis cannot roll however it turns); position locks are world axes.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // --- motion ---
  Vec3 velocity() const;  // m/s, world
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // rad/s, world
  void setAngularVelocity(Vec3 w);
  // Velocity of the body at a world point (linear plus the spin about the centre of mass).
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  // --- properties ---
  float mass() const { return mass_; }  // kilograms; values <= 0 are raised to 1e-4 with a warning
  void setMass(float kilograms);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  // Linear and angular drag, per second: each step scales the velocity by 1 / (1 + drag * step).
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }  // default 0.05
  void setAngularDrag(float drag);
  // Centre of mass in the object's local axes, metres from its origin (not scaled). Until
  // set, it is the volume-weighted centre of the body's shapes; ResetCenterOfMass returns
  // to that.
  Vec3 centerOfMass() const;
  void setCenterOfMass(Vec3 local);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  // Inertia about the centre of mass along the body's own axes, kg m^2 (the diagonal the
  // world keeps); about a frozen axis it is infinite.
  Vec3 inertiaTensor() const;
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints c);
  bool freezeRotation() const { return HasAny(constraints_, RigidbodyConstraints::FreezeRotation); }
  void setFreezeRotation(bool freeze);
  // Shows the placement blended between the last two physics steps instead of the last
  // step's, so a followed body moves smoothly at any frame rate (see engine/physics/README.md).
  bool interpolate() const { return interpolate_; }
  void setInterpolate(bool on);

  // --- placement as the physics world has it (the transform may show an interpolated one) ---
  Vec3 position() const;
  Quat rotation() const;
  // Moves a kinematic body to this placement in the next step (it pushes and carries what
  // it meets); a dynamic body is teleported there.
  void MovePosition(Vec3 position);
  void MoveRotation(const Quat& rotation);

  // --- forces (see ForceMode) ---
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
  // A force at a world point: pushes and turns the body.
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // A force at a world point that leaves the body's sleep alone (newtons, over the next
  // step): a force that only holds a body where it rests (a wheel's suspension) should not
  // keep it awake forever. A sleeping body is not pushed.
  void AddRestingForceAtPosition(Vec3 force, Vec3 worldPoint);
  // A push away from `centre`: full `force` at the centre, falling off linearly to nothing
  // at `radius` from it (radius 0: full force at any distance), measured to the body's
  // centre of mass. The direction is taken from a centre lowered by `upwardsModifier`
  // metres, which lifts what it throws. Bodies beyond the radius are untouched.
  void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // --- sleeping ---
  void Sleep();
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  // The physics world's bookkeeping for this body (engine internal).
  physics_detail::BodyState& state() const { return *state_; }

 private:
  friend class physics_detail::World;
  void ApplyVelocityChange(Vec3 dv);
  void ApplyAngularVelocityChange(Vec3 dw);
  Vec3 ToWorldDirection(Vec3 local) const;
  void PropertiesChanged();  // mass, constraints, drag, gravity: no rebuild needed
  void StructureChanged();   // kinematic switch, centre of mass: the world rebuilds the body

  std::unique_ptr<physics_detail::BodyState> state_;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool interpolate_ = false;
  bool customCenterOfMass_ = false;
  Vec3 centerOfMass_;  // when custom
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
};

}  // namespace sky
