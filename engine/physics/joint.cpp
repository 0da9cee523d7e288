/*
 * Keeps a joint's settings and ties its life to the physics world: enabling adds it, disabling or
 * destroying removes it. Setters go through Changed, which marks the state dirty and tells the
 * world if the joint is in one. TakeRestPose stores the connected side's frame.
 */
#include "engine/physics/joint.h"

#include "engine/physics/detail/joint_state.h"
#include "engine/physics/detail/world_pose.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace sky {

Joint::Joint() : state_(std::make_unique<physics_detail::JointState>(*this)) {}

Joint::~Joint() {
  if (state_->world) state_->world->RemoveJoint(*this);
}

void Joint::OnEnable() {
  if (!state_->world)
    if (PhysicsSystem* system = PhysicsSystem::active()) system->world().AddJoint(*this);
}

void Joint::OnDisable() {
  if (state_->world) state_->world->RemoveJoint(*this);
}

void Joint::Changed(bool freshRestPose) {
  if (freshRestPose) state_->haveRest = false;
  state_->dirty = true;
  state_->warnedNoBody = false;
  if (state_->world) state_->world->JointChanged(*this);
}

void Joint::setConnectedBody(Rigidbody* body) {
  connected_ = body;
  // Lets a null connected_ be told apart later: a named body that is gone, or a joint to the
  // world.
  connectedSet_ = body != nullptr;
  Changed(true);
}

void Joint::setAnchor(Vec3 local) {
  anchor_ = local;
  Changed(true);
}

void Joint::setAxis(Vec3 local) {
  axis_ = local;
  Changed(true);
}

void Joint::setEnableCollision(bool collide) {
  if (collide == enableCollision_) return;
  enableCollision_ = collide;
  Changed(false);
}

void Joint::TakeRestPose() {
  using namespace physics_detail;
  JointDescription d;
  Describe(d);
  const Pose world = Compose(PlacementOf(transform()).pose(), Pose{anchor_, JointFrameRotation(d)});
  Rigidbody* connected = connected_.get();
  if (connectedSet_ && !connected) return;  // joined to a body that is gone: nothing to take
  // Relative to the connected body if there is one: a joint at x = 5 on an unturned body at x = 3
  // gives 2.
  state_->rest = connected ? Compose(Inverse(PlacementOf(connected->transform()).pose()), world) : world;
  state_->haveRest = true;
  Changed(false);
}

bool Joint::acting() const { return state_->inBullet; }

}  // namespace sky
