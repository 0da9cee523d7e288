/*
 * Ties one physics world to the scene's frame and to the objects that take part in its steps. The
 * constructor makes the new system the active one and adopts enabled bodies and shapes that have
 * no world yet. During a step the world calls back into the participant list. Each participant
 * keeps a pointer to its system, and joining, leaving and both destructors keep that pointer and
 * the list in agreement.
 */
#include "engine/physics/physics_system.h"

#include "engine/physics/collider.h"
#include "engine/physics/detail/body_state.h"
#include "engine/physics/detail/collider_state.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace sky {

PhysicsSystem* PhysicsSystem::active_ = nullptr;

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics_detail::World>()) {
  active_ = this;
  // Bodies and shapes already running (made before this system) join it now.
  if (Scene* scene = Scene::active()) {
    // Bodies that already have a world are passed over, so this system does not take them from
    // another one.
    for (Rigidbody* b : scene->FindObjectsOfType<Rigidbody>())
      if (b->isActiveAndEnabled() && !b->state().world) world_->AddBody(*b);
    for (Collider* c : scene->FindObjectsOfType<Collider>())
      if (c->isActiveAndEnabled() && !c->state().world) world_->AddCollider(*c);
  }
}

PhysicsSystem::~PhysicsSystem() {
  // Participants may outlive the system; with the pointer cleared, their own destructor will not
  // call back into it.
  for (PhysicsStepParticipant* p : participants_) p->stepSystem_ = nullptr;
  // A scene that still lists this system would call into it after it is gone.
  if (Scene* scene = Scene::active()) scene->RemoveSystem(this);
  world_->DetachAll();
  if (active_ == this) active_ = nullptr;
}

Vec3 PhysicsSystem::gravity() const { return world_->gravity(); }
void PhysicsSystem::setGravity(Vec3 g) { world_->setGravity(g); }
void PhysicsSystem::SyncTransforms() { world_->Sync(true, true); }

void PhysicsSystem::AddStepParticipant(PhysicsStepParticipant& p) {
  if (p.stepSystem_ == this) return;
  // A participant belongs to one system at a time, so it leaves the old one first.
  if (p.stepSystem_) p.stepSystem_->RemoveStepParticipant(p);
  p.stepSystem_ = this;
  participants_.push_back(&p);
}

void PhysicsSystem::RemoveStepParticipant(PhysicsStepParticipant& p) {
  if (p.stepSystem_ != this) return;
  p.stepSystem_ = nullptr;
  std::erase(participants_, &p);
}

std::optional<RaycastHit> PhysicsSystem::RaycastPastBody(const Rigidbody& ignored, Vec3 origin, Vec3 direction,
                                                         float maxDistance, LayerMask mask) {
  return world_->RaycastPastBody(ignored, origin, direction, maxDistance, mask);
}

PhysicsStepParticipant::~PhysicsStepParticipant() { LeaveStep(); }
void PhysicsStepParticipant::JoinStep(PhysicsSystem& system) { system.AddStepParticipant(*this); }
void PhysicsStepParticipant::LeaveStep() {
  if (stepSystem_) stepSystem_->RemoveStepParticipant(*this);
}

void PhysicsSystem::OnInput() { world_->BeginFrame(Time::deltaTime()); }
void PhysicsSystem::OnPhysicsStep(float step) {
  world_->Step(step, [this](float dt) {
    // The index and the size read on each pass keep the loop valid if a participant joins during
    // it and the vector reallocates.
    for (size_t i = 0; i < participants_.size(); ++i) participants_[i]->BeforeWorldStep(dt);
  });
}

}  // namespace sky
