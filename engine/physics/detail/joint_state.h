// What the physics world keeps for each Joint: its Bullet constraint (built between the
// two bodies' Bullet objects while both are in Bullet), whether Bullet holds it now, and
// the joint's frame on the connected side (its rest pose), kept in the connected
// object's own frame (or the world's) so centre-of-mass changes never shift it.
// Main thread only.
#pragma once

#include <bullet/BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <memory>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/detail/world_pose.h"

namespace sky {
class Joint;
}

namespace sky::physics_detail {

class World;

// The constraint a joint asks for; axes in the own object's frame, angles in degrees.
struct JointDescription {
  enum class Kind { Hinge, ConeTwist };
  Kind kind = Kind::Hinge;
  Vec3 axis{1, 0, 0};
  Vec3 swingAxis{0, 1, 0};  // cone-twist
  bool useLimits = false;   // hinge
  float minAngle = 0, maxAngle = 0;
  float swing1 = 45, swing2 = 45, twist = 30;
};

struct JointState {
  explicit JointState(Joint& owner) : joint(owner) {}
  ~JointState();
  JointState(const JointState&) = delete;
  JointState& operator=(const JointState&) = delete;

  Joint& joint;
  World* world = nullptr;
  size_t index = 0;
  bool registered = false;

  std::unique_ptr<btTypedConstraint> constraint;
  bool inBullet = false;
  bool dirty = true;       // (re)build at the next structural pass
  bool haveRest = false;   // `rest` has been taken
  Pose rest;               // the joint frame in the connected object's frame (or the world's)
  bool warnedNoBody = false;
};

// The joint frame's rotation in the own object's frame, from the description's axes.
Quat JointFrameRotation(const JointDescription& d);

// The hinge's angle of the own body about its axis, degrees (0 when not in Bullet).
float HingeAngleDegrees(const JointState& s);
// How far a cone-twist's own twist axis has swung off its rest direction, degrees.
float SwingAngleDegrees(const JointState& s);

}  // namespace sky::physics_detail
