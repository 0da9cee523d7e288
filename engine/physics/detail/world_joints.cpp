// The World's joints: Bullet constraints between two bodies' Bullet objects, taken out
// whenever one of the bodies leaves Bullet and built again at the structural pass.
#include <bullet/BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <bullet/BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/detail/body_state.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/joint_state.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace sky::physics_detail {

JointState::~JointState() = default;

namespace {

constexpr float kDegToRad = 0.01745329252f;
constexpr float kRadToDeg = 57.2957795131f;

btVector3 UnitOr(Vec3 v, btVector3 fallback) {
  btVector3 b = ToBt(v);
  const btScalar len = b.length();
  return len > 1e-6f && std::isfinite(len) ? b / len : fallback;
}

// Any unit vector at right angles to unit `v`.
btVector3 Perpendicular(const btVector3& v) {
  const btVector3 other = std::fabs(v.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
  return v.cross(other).normalized();
}

}  // namespace

// Hinge: z along the axis. Cone-twist: x along the twist axis, z along the swing axis
// (made perpendicular).
Quat JointFrameRotation(const JointDescription& d) {
  btVector3 x, y, z;
  if (d.kind == JointDescription::Kind::Hinge) {
    z = UnitOr(d.axis, btVector3(1, 0, 0));
    x = Perpendicular(z);
    y = z.cross(x);
  } else {
    x = UnitOr(d.axis, btVector3(1, 0, 0));
    btVector3 s = ToBt(d.swingAxis);
    s -= x * x.dot(s);
    z = s.length() > 1e-4f ? s.normalized() : Perpendicular(x);
    y = z.cross(x);
  }
  const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  btQuaternion q;
  basis.getRotation(q);
  return FromBt(q).normalized();
}

namespace {

// The object's pose from its Bullet body (whose origin is the centre of mass).
Pose ObjectPose(const BodyState& s) {
  return Compose(PoseFromBt(s.object->getWorldTransform()), Pose{-s.com, Quat::identity()});
}

// A body that can hold one side of a joint now, or null.
BodyState* Usable(Rigidbody* b, const World* world) {
  if (!b || b->destroyed()) return nullptr;
  BodyState& s = b->state();
  if (!s.registered || s.world != world || s.dirty || !s.actor.inWorld) return nullptr;
  return &s;
}

}  // namespace

void World::AddJoint(Joint& j) {
  JointState& s = j.state();
  if (s.registered) return;
  s.world = this;
  s.registered = true;
  s.index = joints_.size();
  joints_.push_back(&j);
  s.dirty = true;
  MarkStructure();
}

void World::RemoveJoint(Joint& j) {
  JointState& s = j.state();
  if (!s.registered || s.world != this) return;
  DropJoint(j);
  joints_[s.index] = joints_.back();
  joints_[s.index]->state().index = s.index;
  joints_.pop_back();
  s.registered = false;
  s.world = nullptr;
  s.constraint.reset();
}

void World::JointChanged(Joint& j) {
  JointState& s = j.state();
  if (!s.registered || s.world != this) return;
  DropJoint(j);
  MarkStructure();
}

void World::DropJoint(Joint& j) {
  JointState& s = j.state();
  s.dirty = true;
  if (!s.inBullet) return;
  world_->removeConstraint(s.constraint.get());
  s.inBullet = false;
  // The bodies it held may be asleep; let them feel its going.
  s.constraint->getRigidBodyA().activate();
  s.constraint->getRigidBodyB().activate();
}

void World::DropJointsOf(const btRigidBody& object) {
  // Every caller is part of a structural change already marked (a body leaving, a shape
  // leaving its body) or of the structural pass itself, which builds the joints last.
  for (Joint* j : joints_) {
    JointState& s = j->state();
    if (!s.inBullet) {
      // Waiting (a kinematic pair, a body away): it may be able to act once this one is back.
      s.dirty = true;
      continue;
    }
    if (&s.constraint->getRigidBodyA() != &object && &s.constraint->getRigidBodyB() != &object) continue;
    DropJoint(*j);
  }
}

void World::BuildJoints() {
  for (Joint* j : joints_)
    if (j->state().dirty) BuildJoint(*j);
}

void World::BuildJoint(Joint& j) {
  JointState& s = j.state();
  if (s.inBullet) DropJoint(j);
  Rigidbody* ownBody = j.gameObject().GetComponent<Rigidbody>();
  if (!ownBody || ownBody->destroyed()) {
    if (!s.warnedNoBody) log::Warning("joint on \"" + j.name() + "\" has no Rigidbody on its object; it does nothing");
    s.warnedNoBody = true;
    s.dirty = false;  // tried again when something changes
    return;
  }
  BodyState* own = Usable(ownBody, this);
  if (!own) return;  // stays dirty: built once the body is back
  BodyState* connected = nullptr;
  if (j.connectedSet_) {
    connected = Usable(j.connected_.get(), this);
    if (!connected) {
      // Named but gone for good: inert; named but away for now: wait.
      if (!j.connected_) s.dirty = false;
      return;
    }
    if (connected == own) {
      if (!s.warnedNoBody) log::Warning("joint on \"" + j.name() + "\" is joined to its own body; it does nothing");
      s.warnedNoBody = true;
      s.dirty = false;
      return;
    }
  }

  JointDescription d;
  j.Describe(d);
  const Pose local{j.anchor_, JointFrameRotation(d)};
  const Pose world = Compose(ObjectPose(*own), local);
  if (!s.haveRest) {
    s.rest = connected ? Compose(Inverse(ObjectPose(*connected)), world) : world;
    s.haveRest = true;
  }
  s.dirty = false;
  const bool ownDynamic = !ownBody->isKinematic();
  const bool connectedDynamic = connected && !connected->body.isKinematic();
  if (!ownDynamic && !connectedDynamic) return;  // two kinematic bodies: only moved

  btRigidBody& a = connected ? *connected->object : btTypedConstraint::getFixedBody();
  btRigidBody& b = *own->object;
  const btTransform frameA = ToBt(connected ? Pose{s.rest.position - connected->com, s.rest.rotation} : s.rest);
  const btTransform frameB = ToBt(Pose{local.position - own->com, local.rotation});
  if (d.kind == JointDescription::Kind::Hinge) {
    auto hinge = std::make_unique<btHingeConstraint>(a, b, frameA, frameB, false);
    // Bullet counts the angle the other way round from Quat::AngleAxis.
    if (d.useLimits) hinge->setLimit(-d.maxAngle * kDegToRad, -d.minAngle * kDegToRad);
    s.constraint = std::move(hinge);
  } else {
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    cone->setLimit(d.swing1 * kDegToRad, d.swing2 * kDegToRad, d.twist * kDegToRad);
    s.constraint = std::move(cone);
  }
  world_->addConstraint(s.constraint.get(), !j.enableCollision_);
  s.inBullet = true;
  a.activate();
  b.activate();
}

float HingeAngleDegrees(const JointState& s) {
  if (!s.inBullet) return 0;
  auto* hinge = static_cast<btHingeConstraint*>(s.constraint.get());
  return -hinge->getHingeAngle() * kRadToDeg;
}

float SwingAngleDegrees(const JointState& s) {
  if (!s.inBullet) return 0;
  auto* cone = static_cast<btConeTwistConstraint*>(s.constraint.get());
  const btVector3 restAxis =
      (cone->getRigidBodyA().getCenterOfMassTransform().getBasis() * cone->getAFrame().getBasis()).getColumn(0);
  const btVector3 ownAxis =
      (cone->getRigidBodyB().getCenterOfMassTransform().getBasis() * cone->getBFrame().getBasis()).getColumn(0);
  return std::acos(std::clamp(restAxis.dot(ownAxis), btScalar(-1), btScalar(1))) * kRadToDeg;
}

}  // namespace sky::physics_detail
