/*
 * Wraps a Bullet rigid body that exists for the component's whole life, in a world or not, so
 * velocities can be read and set at any time. Enabling and disabling only add it to or remove it
 * from the active world. Setters store the value, then report it through PropertiesChanged or
 * StructureChanged, depending on whether the body must be rebuilt. Bullet places a body by its
 * centre of mass, so the placement methods convert between that point and the object's origin.
 * Velocity and force calls reject non-finite vectors before they reach the simulation.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics/detail/body_state.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace sky {

namespace physics_detail {

namespace {
uint32_t g_nextBodySerial = 1;
}  // namespace

BodyState::BodyState(Rigidbody& owner)
    : body(owner), serial(g_nextBodySerial++), emptyShape(std::make_unique<btEmptyShape>()) {
  // Mass 1 and inertia 0.1 are starting values, and the empty shape stands in while the body has
  // no colliders. Bullet keeps only a raw pointer to that shape, so this state owns it.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, emptyShape.get(), btVector3(0.1f, 0.1f, 0.1f));
  object = std::make_unique<btRigidBody>(info);
  // Leads from a Bullet object back to the engine's record of it, so the actor must stay at this
  // address while the object lives.
  object->setUserPointer(&actor);
  // Bullet's defaults (0.8 m/s, 1 rad/s) stop slow rolls and slides too early.
  object->setSleepingThresholds(0.1f, 0.1f);
  actor.kind = Actor::Kind::Body;
  actor.dynamic = true;
  actor.hasShape = false;
  actor.object = object.get();
  actor.body = &owner;
}

BodyState::~BodyState() = default;

}  // namespace physics_detail

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

bool IsZero(Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<physics_detail::BodyState>(*this)) {}

Rigidbody::~Rigidbody() {
  // Covers a body destroyed while still in a world, which would otherwise keep a dangling pointer.
  if (state_->world) state_->world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  // A system created earlier may have adopted this body already, so it is added only when it has
  // no world.
  if (!state_->world)
    if (PhysicsSystem* system = PhysicsSystem::active()) system->world().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (state_->world) state_->world->RemoveBody(*this);
}

void Rigidbody::PropertiesChanged() {
  if (state_->world) state_->world->BodyPropertiesChanged(*this);
}

void Rigidbody::StructureChanged() {
  if (state_->world)
    state_->world->BodyStructureChanged(*this);
  else
    state_->dirty = true;
}

// ---------------------------------------------------------------- motion

Vec3 Rigidbody::velocity() const { return FromBt(state_->object->getLinearVelocity()); }

void Rigidbody::setVelocity(Vec3 v) {
  if (!Finite(v)) {
    log::Warning("Rigidbody on \"" + name() + "\": velocity is not a number; ignored");
    return;
  }
  btRigidBody& o = *state_->object;
  // Bullet's linear factor scales each world axis; an axis with factor 0 gets no velocity.
  o.setLinearVelocity(ToBt(v) * o.getLinearFactor());
  // Setting zero does not wake a sleeping body, so code may write it every frame and still let the
  // body rest.
  if (!IsZero(v)) o.activate();
}

Vec3 Rigidbody::angularVelocity() const { return FromBt(state_->object->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (!Finite(w)) {
    log::Warning("Rigidbody on \"" + name() + "\": angular velocity is not a number; ignored");
    return;
  }
  // Clearing the spin first makes the change below add up to exactly w, with the frozen axes taken
  // out by the same code.
  state_->object->setAngularVelocity(btVector3(0, 0, 0));
  ApplyAngularVelocityChange(w);
}

void Rigidbody::ApplyVelocityChange(Vec3 dv) {
  btRigidBody& o = *state_->object;
  if (isKinematic_ || IsZero(dv)) return;
  o.setLinearVelocity(o.getLinearVelocity() + ToBt(dv) * o.getLinearFactor());
  o.activate();
}

void Rigidbody::ApplyAngularVelocityChange(Vec3 dw) {
  btRigidBody& o = *state_->object;
  if (isKinematic_) return;
  Vec3 w = FromBt(o.getAngularVelocity()) + dw;
  // Frozen axes are the body's own: take their part out in its local frame.
  if (HasAny(constraints_, RigidbodyConstraints::FreezeRotation)) {
    Quat r = rotation();
    // The inverse rotation brings the spin into the body's axes, where a lock is one component.
    // With X frozen, a local spin of (1, 2, 0) becomes (0, 2, 0) before it is turned back to world
    // axes.
    Vec3 local = r.inverse() * w;
    if (HasAny(constraints_, RigidbodyConstraints::FreezeRotationX)) local.x = 0;
    if (HasAny(constraints_, RigidbodyConstraints::FreezeRotationY)) local.y = 0;
    if (HasAny(constraints_, RigidbodyConstraints::FreezeRotationZ)) local.z = 0;
    w = r * local;
  }
  o.setAngularVelocity(ToBt(w));
  if (!IsZero(dw)) o.activate();
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  const btRigidBody& o = *state_->object;
  // Bullet expects the point relative to the centre of mass, which is its transform's origin, but
  // in world axes.
  return FromBt(o.getVelocityInLocalPoint(ToBt(worldPoint) - o.getWorldTransform().getOrigin()));
}

// ---------------------------------------------------------------- properties

void Rigidbody::setMass(float kilograms) {
  // Written as a negated comparison so that NaN fails it too; infinity is caught by the second
  // test.
  if (!(kilograms > 0) || !std::isfinite(kilograms)) {
    log::Warning("Rigidbody on \"" + name() + "\": mass must be above 0; using 0.0001 kg");
    kilograms = 1e-4f;
  }
  mass_ = kilograms;
  PropertiesChanged();
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  PropertiesChanged();
  // A sleeping body would otherwise hang where it is after gravity is switched on.
  state_->object->activate();
}

void Rigidbody::setIsKinematic(bool kinematic) {
  // An unchanged value must not cost a rebuild in the world.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  StructureChanged();
}

void Rigidbody::setDrag(float drag) {
  // Negative values and NaN both fail the comparison and become 0.
  drag_ = drag >= 0 ? drag : 0.0f;
  PropertiesChanged();
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = drag >= 0 ? drag : 0.0f;
  PropertiesChanged();
}

Vec3 Rigidbody::centerOfMass() const { return customCenterOfMass_ ? centerOfMass_ : state_->com; }

void Rigidbody::setCenterOfMass(Vec3 local) {
  if (!Finite(local)) return;
  customCenterOfMass_ = true;
  centerOfMass_ = local;
  StructureChanged();
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  StructureChanged();
}

Vec3 Rigidbody::worldCenterOfMass() const {
  // In the world the body's own placement counts; outside it the point is worked out from the
  // transform, without scale.
  if (state_->actor.inWorld) return FromBt(state_->object->getWorldTransform().getOrigin());
  return transform().position() + transform().rotation() * centerOfMass();
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  btRigidBody& o = *state_->object;
  btVector3 v = o.getLinearVelocity();
  // Locks act on future motion, so speed already present along a frozen axis is removed here.
  if (HasAny(c, RigidbodyConstraints::FreezePositionX)) v.setX(0);
  if (HasAny(c, RigidbodyConstraints::FreezePositionY)) v.setY(0);
  if (HasAny(c, RigidbodyConstraints::FreezePositionZ)) v.setZ(0);
  o.setLinearVelocity(v);
  PropertiesChanged();
  // An empty change still passes through the frozen-axis filter, which strips spin the new locks
  // forbid, and being zero it does not wake the body.
  ApplyAngularVelocityChange({});
}

void Rigidbody::setFreezeRotation(bool freeze) {
  // All three rotation bits are cleared first, so unfreezing also drops single-axis rotation
  // locks, while position locks stay.
  auto bits = static_cast<uint32_t>(constraints_) & ~static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
  if (freeze) bits |= static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
  setConstraints(static_cast<RigidbodyConstraints>(bits));
}

void Rigidbody::setInterpolate(bool on) { interpolate_ = on; }

Vec3 Rigidbody::inertiaTensor() const {
  const btVector3 inv = state_->object->getInvInertiaDiagLocal();
  // Bullet stores inverse inertia, with 0 for an axis that cannot turn: 0.5 gives 2 kg m^2 and 0
  // gives infinity.
  auto invert = [](btScalar v) { return v > 0 ? 1.0f / v : std::numeric_limits<float>::infinity(); };
  return {invert(inv.x()), invert(inv.y()), invert(inv.z())};
}

// ---------------------------------------------------------------- placement

Vec3 Rigidbody::position() const {
  if (!state_->actor.inWorld) return transform().position();
  const btTransform& t = state_->object->getWorldTransform();
  // Steps back from the centre of mass to the object's origin. With no rotation, a centre 0.5
  // above the origin and a body at height 2 give an origin at height 1.5.
  return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * state_->com;
}

Quat Rigidbody::rotation() const {
  if (!state_->actor.inWorld) return transform().rotation();
  return FromBt(state_->object->getWorldTransform().getRotation());
}

void Rigidbody::MovePosition(Vec3 p) {
  if (!Finite(p)) return;
  // The world is told once per pending move, on the first of the two calls, so this test must come
  // before the flag is set.
  if (state_->world && !state_->pendingPosition && !state_->pendingRotation) state_->world->BodyMoveRequested(*this);
  state_->pendingPosition = true;
  state_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
  if (state_->world && !state_->pendingPosition && !state_->pendingRotation) state_->world->BodyMoveRequested(*this);
  state_->pendingRotation = true;
  state_->moveRotation = q;
}

// ---------------------------------------------------------------- forces

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  if (!Finite(f) || IsZero(f) || isKinematic_) return;
  btRigidBody& o = *state_->object;
  switch (mode) {
    case ForceMode::Force: o.applyCentralForce(ToBt(f)); break;
    // Bullet divides by mass, so multiplying first cancels it: 2 m/s^2 on 1200 kg is applied as
    // 2400 N.
    case ForceMode::Acceleration: o.applyCentralForce(ToBt(f * mass_)); break;
    case ForceMode::Impulse: o.applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: ApplyVelocityChange(f); break;
  }
  o.activate();
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  if (!Finite(t) || IsZero(t) || isKinematic_) return;
  btRigidBody& o = *state_->object;
  switch (mode) {
    case ForceMode::Force: o.applyTorque(ToBt(t)); break;
    // Applied at once as the speed gained over one fixed step, which avoids needing the inertia: 5
    // rad/s^2 over 0.02 s adds 0.1 rad/s.
    case ForceMode::Acceleration: ApplyAngularVelocityChange(t * Time::fixedDeltaTime()); break;
    case ForceMode::Impulse: o.applyTorqueImpulse(ToBt(t)); break;
    case ForceMode::VelocityChange: ApplyAngularVelocityChange(t); break;
  }
  o.activate();
}

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) { AddTorque(rotation() * localTorque, mode); }

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode) {
  if (!Finite(f) || !Finite(worldPoint) || IsZero(f) || isKinematic_) return;
  btRigidBody& o = *state_->object;
  const btVector3 rel = ToBt(worldPoint) - o.getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force: o.applyForce(ToBt(f), rel); break;
    case ForceMode::Acceleration: o.applyForce(ToBt(f * mass_), rel); break;
    case ForceMode::Impulse: o.applyImpulse(ToBt(f), rel); break;
    // The mass factor cancels only for the linear part; the spin gained still depends on the
    // body's inertia.
    case ForceMode::VelocityChange: o.applyImpulse(ToBt(f * mass_), rel); break;
  }
  o.activate();
}

void Rigidbody::AddRestingForceAtPosition(Vec3 f, Vec3 worldPoint) {
  if (!Finite(f) || !Finite(worldPoint) || IsZero(f) || isKinematic_) return;
  btRigidBody& o = *state_->object;
  // Bullet would store the force on a sleeping body, so it is dropped here. There is no activate
  // call after applying it either, which lets the body fall asleep under a steady load.
  if (!o.isActive()) return;
  o.applyForce(ToBt(f), ToBt(worldPoint) - o.getWorldTransform().getOrigin());
}

void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
  if (!std::isfinite(force) || !Finite(centre) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) return;
  const Vec3 com = worldCenterOfMass();
  const float distance = Distance(com, centre);
  if (radius > 0 && distance > radius) return;
  // A force of 100 with radius 10 at distance 4 has a falloff of 0.6 and pushes with 60. Distance
  // is taken to the real centre; only the direction uses the lowered one.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Seen from a centre lowered by the modifier, everything near it is thrown upwards too.
  Vec3 direction = (com - (centre - Vec3::up() * upwardsModifier)).normalized();
  // A body exactly at the lowered centre has no direction of its own, so it is thrown straight up.
  if (direction.sqrMagnitude() == 0) direction = Vec3::up();
  AddForce(direction * (force * falloff), mode);
}

// ---------------------------------------------------------------- sleeping

void Rigidbody::Sleep() {
  btRigidBody& o = *state_->object;
  o.setLinearVelocity(btVector3(0, 0, 0));
  o.setAngularVelocity(btVector3(0, 0, 0));
  // Forcing the state sets it outright, where Bullet's ordinary setter leaves some states
  // unchanged.
  o.forceActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const { return state_->object->getActivationState() == ISLAND_SLEEPING; }

// The true argument makes Bullet activate static and kinematic objects as well, which a plain
// activate skips.
void Rigidbody::WakeUp() { state_->object->activate(true); }

}  // namespace sky
