// The World's fixed step: find what moved in the scene, push it into Bullet, step once,
// write the bodies' placements back, and blend them for interpolated bodies.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/body_state.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/collider_state.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace sky::physics_detail {

namespace {

// A body-less shape that jumps further than this in one step was put there, not moved:
// it gets no velocity from the jump (a pooled object coming back, a respawn).
constexpr float kTeleportDistance = 10.0f;

Pose CentrePose(const Placement& p, Vec3 centre) { return {p.position + p.rotation * centre, p.rotation}; }

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

void World::BeginFrame(float frameTime) {
  // The same sums as the frame clock, so the blend lands where the clock does.
  const double step = fixedStep_;
  accumulator_ += frameTime > 0 ? frameTime : 0.0f;
  stepsLeftInFrame_ = 0;
  while (accumulator_ + 1e-9 >= step) {
    accumulator_ -= step;
    ++stepsLeftInFrame_;
  }
  interpolationAlpha_ = static_cast<float>(std::clamp(accumulator_ / step, 0.0, 1.0));
  if (stepsLeftInFrame_ == 0) WriteInterpolated(interpolationAlpha_);
}

void World::Sync(bool pollTransforms, bool everything) {
  if (pollTransforms) DetectChanges(everything);
  if (structureDirty_) {
    structureDirty_ = false;
    // Index loops: resolving may re-order nothing, but keep it safe against growth.
    for (size_t i = 0; i < colliders_.size(); ++i)
      if (colliders_[i]->state().ownerDirty) ResolveOwner(*colliders_[i]);
    for (size_t i = 0; i < colliders_.size(); ++i) {
      ColliderState& s = colliders_[i]->state();
      if (s.role == ColliderState::Role::Standalone && (s.shapeDirty || !s.actor.inWorld))
        BuildStandalone(*colliders_[i]);
    }
    for (size_t i = 0; i < bodies_.size(); ++i)
      if (bodies_[i]->state().dirty) RebuildBody(*bodies_[i]);
    BuildJoints();
    aabbsStale_ = true;
  }
  if (pollTransforms) {
    PushBodies();
    PushStandalone();
    aabbsStale_ = true;
  }
}

void World::DetectChanges(bool everything) {
  // The journal names what was set since it was cleared. When someone else cleared it
  // since this world last did (another world stepping), or on a full sync, every shape and
  // body is read instead.
  const bool ours = journalClears_ == Transform::changeClears();
  moved_.clear();
  journalRead_ = !everything && ours;
  if (journalRead_)
    ReadJournal();
  else
    ScanAll();
  Transform::ClearChanged();
  journalClears_ = Transform::changeClears();
}

void World::ScanAll() {
  // Without the journal (never read yet, cleared by another world, a full sync asked for)
  // every shape is read, the resting scenery too.
  for (Collider* c : resting_) {
    ColliderState& s = c->state();
    s.layer = c->gameObject().layer();
    if (!SnapshotMatches(s.snapshot, c->transform())) changedLists_.push_back(c);
  }
  for (Collider* c : changedLists_) Watch(*c);
  changedLists_.clear();
  checkColliders_.clear();
  checkBodies_.clear();
  for (size_t i = 0; i < watched_.size(); ++i) CheckCollider(*watched_[i]);
  for (Collider* c : changedLists_) Rest(*c);
  changedLists_.clear();
}

void World::ReadJournal() {
  // Each changed transform that no changed ancestor covers, and everything below it: the
  // shapes and bodies there are read, nothing else is.
  due_.swap(checkColliders_);
  checkColliders_.clear();
  dueBodies_.swap(checkBodies_);
  checkBodies_.clear();
  for (const Transform* changed : Transform::Changed()) {
    if (!changed) continue;
    bool covered = false;
    for (const Transform* up = changed->parent(); up && !covered; up = up->parent()) covered = up->changed();
    if (covered) continue;
    walk_.clear();
    walk_.push_back(changed);
    while (!walk_.empty()) {
      const Transform* t = walk_.back();
      walk_.pop_back();
      if (auto it = occupants_.find(t); it != occupants_.end()) {
        due_.insert(due_.end(), it->second.colliders.begin(), it->second.colliders.end());
        dueBodies_.insert(dueBodies_.end(), it->second.bodies.begin(), it->second.bodies.end());
      }
      walk_.insert(walk_.end(), t->children().begin(), t->children().end());
    }
  }
  for (Collider* c : due_) {
    // A resting shape that moved is followed every step again.
    if (c->state().resting) Watch(*c);
    CheckCollider(*c);
  }
  due_.clear();
  for (Collider* c : changedLists_) Rest(*c);
  changedLists_.clear();
}

void World::NeedsCheck(Collider& c) { checkColliders_.push_back(&c); }
void World::NeedsCheck(Rigidbody& b) { checkBodies_.push_back(&b); }

void World::CheckCollider(Collider& c) {
  ColliderState& s = c.state();
  s.layer = c.gameObject().layer();
  // Most shapes never move, or move only with their body: a comparison of local fields
  // up the chain tells.
  const bool standalone = s.role == ColliderState::Role::Standalone;
  if (s.role != ColliderState::Role::None && !s.ownerDirty && SnapshotMatches(s.snapshot, c.transform())) {
    // Still for a second, a body-less solid shape joins the resting scenery.
    if (standalone && !s.owner && !c.isTrigger() && s.actor.inWorld && !s.resting &&
        ++s.stillSteps >= kStepsToRest)
      changedLists_.push_back(&c);
    return;
  }
  s.stillSteps = 0;
  moved_.push_back(&c);
  TakeSnapshot(s.snapshot, c.transform());
  if (ChainChanged(c)) {
    s.ownerDirty = true;
    MarkStructure();
  }
  s.current = PlacementOf(c.transform());
  if (s.shape && s.current.scale != s.builtScale) {
    s.shapeDirty = true;
    if (s.role == ColliderState::Role::Member && s.owner) s.owner->state().dirty = true;
    MarkStructure();
    return;
  }
  // A member on a child object that moved relative to its body.
  if (s.role != ColliderState::Role::Member || !s.owner || &s.owner->transform() == &c.transform() || !s.shape)
    return;
  BodyState& b = s.owner->state();
  if (b.dirty || !b.actor.inWorld) return;
  Pose local = Compose(Inverse(PlacementOf(s.owner->transform()).pose()), CentrePose(s.current, s.shape->center));
  if (local == s.pushed) return;
  s.pushed = local;
  if (b.actor.compound && s.childIndex >= 0 && s.childIndex < b.actor.compound->getNumChildShapes()) {
    b.actor.compound->updateChildTransform(s.childIndex, ToBt(Pose{local.position - b.com, local.rotation}));
    b.object->activate(true);
  } else {
    b.dirty = true;
    MarkStructure();
  }
}

void World::PushBodies() {
  if (!journalRead_) {
    for (Rigidbody* body : bodies_) PushBody(*body);
    return;
  }
  for (Rigidbody* body : dueBodies_) PushBody(*body);
  dueBodies_.clear();
}

void World::PushBody(Rigidbody& body) {
  BodyState& s = body.state();
  if (!s.actor.inWorld) return;
  btRigidBody& o = *s.object;
  const Pose toCentre{s.com, Quat::identity()};
  // The transform as the world left it (the common case): nothing to read.
  const bool untouched = s.written && SnapshotMatches(s.snapshot, body.transform());
  const Pose shown = untouched ? s.lastWritten : PlacementOf(body.transform()).pose();
  if ((!s.written || shown != s.lastWritten) && !IsFinite(shown)) {
    // Left where it was, and the transform is put back there.
    log::Warning("Rigidbody on \"" + body.name() + "\": placement is not a number; not moved");
    WritePose(body, Compose(PoseFromBt(o.getWorldTransform()), Pose{-s.com, Quat::identity()}));
  } else if (!s.written || shown != s.lastWritten) {
    // Written from outside: a teleport (velocity kept, no sweep).
    btTransform t = ToBt(Compose(shown, toCentre));
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    o.activate(true);
    s.lastWritten = shown;
    s.written = true;
    s.previousStep = s.currentStep = shown;
  }
  if (!untouched) TakeSnapshot(s.snapshot, body.transform());
  if (s.pendingPosition || s.pendingRotation) {
    Pose target = Compose(PoseFromBt(o.getWorldTransform()), Pose{-s.com, Quat::identity()});
    if (s.pendingPosition) target.position = s.movePosition;
    if (s.pendingRotation) target.rotation = s.moveRotation.normalized();
    s.pendingPosition = s.pendingRotation = false;
    btTransform t = ToBt(Compose(target, toCentre));
    o.setWorldTransform(t);
    if (body.isKinematic()) {
      s.movedKinematic = true;  // Bullet derives the velocity from the move
    } else {
      o.setInterpolationWorldTransform(t);
      s.previousStep = target;
    }
    o.activate(true);
  }
}

void World::PushStandalone() {
  for (Collider* c : moved_) {
    ColliderState& s = c->state();
    if (s.role != ColliderState::Role::Standalone || !s.actor.inWorld || !s.shape) continue;
    Pose pose = CentrePose(s.current, s.shape->center);
    if (s.owner && s.owner->interpolate() && s.owner->state().actor.inWorld) {
      // The body's transform shows a blend that trails the simulation: place the volume
      // against the simulated placement instead.
      const BodyState& b = s.owner->state();
      const Pose shown = PlacementOf(s.owner->transform()).pose();
      pose = Compose(CurrentObjectPose(b), Compose(Inverse(shown), pose));
    }
    if (pose == s.pushed) continue;
    if (!IsFinite(pose)) {
      if (!s.badPlacement)
        log::Warning("collider on \"" + c->name() + "\": placement is not a number; left where it was");
      s.badPlacement = true;
      continue;
    }
    s.badPlacement = false;
    Actor& a = s.actor;
    btRigidBody& o = *s.object;
    if (!a.moving) {
      // First move: from now on a kinematic object, so Bullet gives it a velocity.
      RemoveFromWorld(a);
      a.moving = true;
      o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
      AddToWorld(a);
    }
    const btTransform t = ToBt(pose);
    o.setWorldTransform(t);
    if ((pose.position - s.pushed.position).sqrMagnitude() > kTeleportDistance * kTeleportDistance)
      o.setInterpolationWorldTransform(t);
    o.activate(true);
    s.pushed = pose;
  }
  moved_.clear();
}

void World::Step(float dt, const std::function<void(float)>& beforeWorldStep) {
  if (!(dt > 0)) return;
  if (dt != fixedStep_) {
    fixedStep_ = dt;
    for (Rigidbody* b : bodies_) ApplyMassProperties(*b);  // drag depends on the step
  }
  Sync(true);
  if (beforeWorldStep) beforeWorldStep(dt);
  world_->stepSimulation(dt, 0, dt);
  aabbsStale_ = true;
  const bool lastOfFrame = --stepsLeftInFrame_ <= 0;
  PullBodies(lastOfFrame);
  CollectTouches();
  ++stepIndex_;
  events_.clear();
  pairs_.Update(touches_, events_);
  DeliverEvents();
}

void World::WritePose(Rigidbody& b, const Pose& pose) {
  BodyState& s = b.state();
  Transform& t = b.transform();
  if (t.parent()) {
    t.setPosition(pose.position);
    t.setRotation(pose.rotation);
  } else {
    t.setLocalPosition(pose.position);
    t.setLocalRotation(pose.rotation);
  }
  s.lastWritten = PlacementOf(t).pose();
  s.written = true;
  TakeSnapshot(s.snapshot, t);
}

void World::PullBodies(bool lastStepOfFrame) {
  nestedBodies_.clear();
  auto pull = [&](Rigidbody& b) {
    BodyState& s = b.state();
    const Pose pose = Compose(PoseFromBt(s.object->getWorldTransform()), Pose{-s.com, Quat::identity()});
    s.previousStep = s.currentStep;
    s.currentStep = pose;
    if (b.interpolate() && lastStepOfFrame) {
      WritePose(b, {Lerp(s.previousStep.position, pose.position, interpolationAlpha_),
                    Slerp(s.previousStep.rotation, pose.rotation, interpolationAlpha_)});
    } else {
      WritePose(b, pose);
    }
  };
  for (Rigidbody* b : bodies_) {
    BodyState& s = b->state();
    if (!s.actor.inWorld) continue;
    const bool moved = b->isKinematic() ? s.movedKinematic : s.object->isActive();
    s.movedKinematic = false;
    if (!moved) {
      s.previousStep = s.currentStep;
      continue;
    }
    if (b->transform().parent())
      nestedBodies_.push_back(b);
    else
      pull(*b);
  }
  // Bodies inside other bodies' hierarchies: parents first, so a child's world placement
  // is set against its parent's new one.
  if (!nestedBodies_.empty()) {
    std::stable_sort(nestedBodies_.begin(), nestedBodies_.end(),
                     [](Rigidbody* a, Rigidbody* b) { return Depth(a->transform()) < Depth(b->transform()); });
    for (Rigidbody* b : nestedBodies_) pull(*b);
    // Re-read what every written body shows now that all have moved.
    for (Rigidbody* b : nestedBodies_) {
      b->state().lastWritten = PlacementOf(b->transform()).pose();
      TakeSnapshot(b->state().snapshot, b->transform());
    }
  }
}

void World::WriteInterpolated(float alpha) {
  for (Rigidbody* b : bodies_) {
    BodyState& s = b->state();
    if (!b->interpolate() || !s.actor.inWorld || !s.written) continue;
    // Left alone when the game placed it itself since: that teleport wins.
    if (PlacementOf(b->transform()).pose() != s.lastWritten) continue;
    WritePose(*b, {Lerp(s.previousStep.position, s.currentStep.position, alpha),
                   Slerp(s.previousStep.rotation, s.currentStep.rotation, alpha)});
  }
}


}  // namespace sky::physics_detail
