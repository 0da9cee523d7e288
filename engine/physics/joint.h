// The base of the joints that tie two Rigidbodies together (HingeJoint, ConeTwistJoint).
// A joint sits on an object with a Rigidbody (its own body) and names the body it is
// joined to (`connectedBody`); without one set it is joined to a fixed point of the world.
// `anchor` and the axes are in the own object's local frame (metres, not scaled); where
// the joint sits on the connected body is taken once, from the two bodies' placements the
// first time both are in the world (or when TakeRestPose is called), so the pose at that
// moment is the joint's rest pose (angle 0). Later kinematic<->dynamic switches, shape changes and re-enables keep it.
//
// The joint acts while it is enabled on an active object and both bodies are in the world
// with at least one of them dynamic (two kinematic bodies are simply moved). It is taken
// out of the simulation at once when it or either body is disabled or destroyed; a joint
// whose connected body is destroyed stays inert (it does not fall back to the world).
// The two joined bodies never collide with each other unless `enableCollision` is set.
// Setters take effect at the next physics step; changing the anchor, the axes or the
// connected body takes the rest pose afresh. Main thread only.
#pragma once

#include <memory>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky {

class Rigidbody;
namespace physics_detail {
struct JointDescription;
struct JointState;
class World;
}  // namespace physics_detail

class Joint : public Component {
 public:
  ~Joint() override;

  // The body this one is joined to; null joins it to the world.
  Rigidbody* connectedBody() const { return connected_.get(); }
  void setConnectedBody(Rigidbody* body);
  // The joint's point in the own object's local frame, metres.
  Vec3 anchor() const { return anchor_; }
  void setAnchor(Vec3 local);
  // The joint's main axis in the own object's local frame (normalised when used): the
  // hinge's turning axis, the cone-twist's twist axis.
  Vec3 axis() const { return axis_; }
  void setAxis(Vec3 local);
  // Whether the two joined bodies still collide with each other (default false).
  bool enableCollision() const { return enableCollision_; }
  void setEnableCollision(bool collide);

  // Takes the rest pose now, from the two objects' placements as they stand (instead of at
  // the first step with both bodies in the world): a rig's joints are set up this way while
  // its bones are still at rest, whatever the animation does before the first step.
  void TakeRestPose();

  // Whether the joint holds its bodies now (both in the world, one of them dynamic).
  bool acting() const;

  void OnEnable() override;
  void OnDisable() override;

  // The physics world's bookkeeping for this joint (engine internal).
  physics_detail::JointState& state() const { return *state_; }
  // What to build; each kind fills in its own fields (engine internal).
  virtual void Describe(physics_detail::JointDescription& out) const = 0;

 protected:
  Joint();
  // Something the Bullet constraint is built from changed: rebuild at the next step
  // (`freshRestPose` also takes the connected side's frame anew).
  void Changed(bool freshRestPose);

 private:
  friend class physics_detail::World;
  std::unique_ptr<physics_detail::JointState> state_;
  Ref<Rigidbody> connected_;
  bool connectedSet_ = false;  // a body was named (its loss makes the joint inert)
  Vec3 anchor_;
  Vec3 axis_{1, 0, 0};
  bool enableCollision_ = false;
};

}  // namespace sky
