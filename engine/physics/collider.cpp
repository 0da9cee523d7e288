/*
 * Ties a shape component to the physics world. Each collider owns a state listed under its own
 * serial; it joins the active system's world on enable and leaves on disable or destruction. While
 * in a world, geometry changes are passed to it; otherwise they only set a dirty flag, which makes
 * bounds() build a temporary shape.
 */
#include "engine/physics/collider.h"

#include <unordered_map>

#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/collider_state.h"
#include "engine/physics/detail/layer_matrix.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace sky {

namespace physics_detail {

namespace {
uint32_t g_nextSerial = 1;
std::unordered_map<uint32_t, Collider*>& LiveColliders() {
  static std::unordered_map<uint32_t, Collider*> live;
  return live;
}
}  // namespace

ColliderState::ColliderState(Collider& owner) : collider(owner), serial(g_nextSerial++) {
  LiveColliders()[serial] = &owner;
}

ColliderState::~ColliderState() { LiveColliders().erase(serial); }

// A serial may outlive its collider: the state's destructor erases the entry, so a late lookup
// gives null, not a dangling pointer.
Collider* ColliderBySerial(uint32_t serial) {
  auto it = LiveColliders().find(serial);
  return it == LiveColliders().end() ? nullptr : it->second;
}

}  // namespace physics_detail

Collider::Collider() : state_(std::make_unique<physics_detail::ColliderState>(*this)) {}

Collider::~Collider() {
  // Has to happen in the body, as state_ is destroyed after it.
  if (state_->world) state_->world->RemoveCollider(*this);
  physics_detail::ForgetIgnoredPairs(*this);
}

void Collider::OnEnable() {
  if (!state_->world)
    if (PhysicsSystem* system = PhysicsSystem::active()) system->world().AddCollider(*this);
}

void Collider::OnDisable() {
  if (state_->world) state_->world->RemoveCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // Leaving and joining again: the shape's pairs start afresh as the new kind.
  if (physics_detail::World* world = state_->world) {
    world->RemoveCollider(*this);
    world->AddCollider(*this);
  }
}

void Collider::ShapeChanged() {
  if (state_->world)
    state_->world->ColliderShapeChanged(*this);
  else
    state_->shapeDirty = true;
}

Rigidbody* Collider::attachedRigidbody() const {
  const physics_detail::ColliderState& s = *state_;
  if (s.registered && !s.ownerDirty) return s.owner;
  // Not in a world (or its hierarchy just changed): the nearest enabled body above.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* body = dynamic_cast<Rigidbody*>(c.get()))
        if (!body->destroyed() && body->isActiveAndEnabled()) return body;
  return nullptr;
}

Bounds Collider::bounds() const {
  using namespace physics_detail;
  const Placement p = PlacementOf(transform());
  std::unique_ptr<BuiltShape> temporary;
  const BuiltShape* shape = state_->shape.get();
  // The kept shape serves only while clean and built at the present scale; otherwise a temporary
  // one is measured and the kept one stays untouched.
  if (!shape || state_->shapeDirty || state_->builtScale != p.scale) {
    ShapeDescription d;
    Describe(d);
    temporary = BuildShape(d, p.scale, name());
    shape = temporary.get();
  }
  btVector3 lo, hi;
  // The centre is turned with the object: at position (10, 0, 0), with a rotation carrying z to x,
  // centre (0, 0, 2) lands at (12, 0, 0).
  shape->shape->getAabb(ToBt(Pose{p.position + p.rotation * shape->center, p.rotation}), lo, hi);
  Bounds b;
  b.min = FromBt(lo);
  b.max = FromBt(hi);
  return b;
}

}  // namespace sky
