// The World's bookkeeping of who belongs where: shapes and bodies joining and leaving,
// each shape's body, and the Bullet objects built from them.
#include <bullet/BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <bullet/BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/body_state.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/collider_state.h"
#include "engine/physics/detail/mass_properties.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace sky::physics_detail {

// A compound child carries its Collider in the user pointer that EnsureShape sets, so a child
// index reported by Bullet leads back to the shape. An index outside the compound gives null.
// Without a compound the index is ignored and the single shape is returned, which is null for a
// body with no shapes.
Collider* ColliderOf(const Actor& actor, int childIndex) {
  if (actor.compound) {
    if (childIndex < 0 || childIndex >= actor.compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(actor.compound->getChildShape(childIndex)->getUserPointer());
  }
  return actor.single;
}

// The base call comes last: once the solver has run, the velocity from before the impact can no
// longer be read from the body.
void SteppingWorld::solveConstraints(btContactSolverInfo& info) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (Actor* actor = ActorOf(body)) actor->preSolveVelocity = FromBt(body->getLinearVelocity());
  }
  btDiscreteDynamicsWorld::solveConstraints(info);
}

// Static objects and sleeping bodies are skipped, so they keep the box from their last update;
// whatever is moved by hand has to be activated to get a new one.
void SteppingWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive()) updateSingleAabb(body);
  }
}

void SteppingWorld::updateDynamicAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive() && !body->isKinematicObject()) updateSingleAabb(body);
  }
}

namespace {

// Keeps the order of the remaining entries, which for a body's members is also the order of the
// compound's children. A pointer that is not in the list changes nothing.
void Erase(std::vector<Collider*>& list, const Collider* c) {
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

bool NearlyIdentity(const Pose& p) {
  // The first limit is on the squared length, so offsets under 1e-6 pass. A rotation and its
  // negated quaternion are the same turn, hence the inner fabs: w = -1 passes as well as w = 1.
  return p.position.sqrMagnitude() < 1e-12f && std::fabs(std::fabs(p.rotation.w) - 1.0f) < 1e-7f;
}

bool IsConcaveMesh(const Collider& c) {
  ShapeDescription d;
  c.Describe(d);
  return d.kind == ShapeDescription::Kind::Mesh && !d.convex;
}

// The world pose of a shape's centre, from its object's placement.
Pose CentrePose(const Placement& p, Vec3 centre) { return {p.position + p.rotation * centre, p.rotation}; }

// Bullet damping per second that scales the velocity by 1 / (1 + drag * step) each step.
float DampingFor(float drag, float step) {
  // Written as negated comparisons so that NaN also ends up as no damping.
  if (!(drag > 0) || !(step > 0)) return 0;
  // Bullet multiplies the velocity by (1 - damping) to the power of the step, which cancels the 1
  // / step exponent. Drag 2 with a 0.02 step should leave 1 / 1.04 = 0.9615 each step, so the
  // damping is 1 - 0.9615^50, about 0.859.
  return 1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step);
}

}  // namespace

World::World() {
  // Each Bullet object below keeps raw pointers to the ones made before it, so the order of
  // creation matters.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<FilteringDispatcher>(config_.get(), &stepIndex_);
  dispatcher_->setNearCallback(&NearCallback);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&broadphaseFilter_);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<SteppingWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  // Only moving objects need their boxes refreshed; we wake whatever we move.
  world_->setForceUpdateAllAabbs(false);
  // These two callbacks are Bullet globals, shared by every World in the process.
  gCompoundChildShapePairCallback = &ChildShapesMayInteract;
  gCompoundCompoundChildShapePairCallback = &ChildShapesMayInteract;
}

// Runs while the Bullet world still exists, because the removals below take objects out of it.
World::~World() { DetachAll(); }

// Each loop ends only because the removal shortens its list. Colliders go before bodies, so each
// can still unlink itself from its owner, and RemoveBody then finds no attached shapes.
void World::DetachAll() {
  while (!joints_.empty()) RemoveJoint(*joints_.back());
  pairs_.Clear();
  bodyPairs_.Clear();
  while (!colliders_.empty()) RemoveCollider(*colliders_.back());
  while (!bodies_.empty()) RemoveBody(*bodies_.back());
}

void World::setGravity(Vec3 g) {
  // Stored before the loop, since ApplyMassProperties reads gravity_ for bodies that use gravity
  // and gives the others zero.
  gravity_ = g;
  world_->setGravity(ToBt(g));
  // Bullet only passes it to awake bodies; sleeping ones need it too.
  for (Rigidbody* b : bodies_) ApplyMassProperties(*b);
}

void World::AddToWorld(Actor& actor) {
  if (actor.inWorld) return;
  // Without an explicit group and mask, Bullet would put static and kinematic bodies in a group
  // that never pairs with itself. With the same group and a full mask for all, the choice of pairs
  // is left to the filters installed in the constructor.
  world_->addRigidBody(actor.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  actor.inWorld = true;
  actor.freshStep = stepIndex_;
}

void World::RemoveFromWorld(Actor& actor) {
  if (!actor.inWorld) return;
  // Constraints refer to the bodies they tie, so they must go before the body does. RebuildBody
  // comes through here too, so a rebuild also drops the body's joints.
  if (actor.kind == Actor::Kind::Body && !joints_.empty()) DropJointsOf(*actor.object);
  world_->removeRigidBody(actor.object);
  actor.inWorld = false;
}

// ---------------------------------------------------------------- shapes

void World::AddCollider(Collider& c) {
  // Only files the shape and marks it; owner and role stay open until ResolveOwner runs, and no
  // Bullet object is made here.
  ColliderState& s = c.state();
  if (s.registered) return;
  s.world = this;
  s.registered = true;
  s.index = colliders_.size();
  colliders_.push_back(&c);
  s.resting = false;
  // index and listIndex are the shape's slots in colliders_ and in watched_ or resting_. They let
  // a removal swap with the last entry instead of searching, so each move must update them.
  s.listIndex = watched_.size();
  s.stillSteps = 0;
  s.snapshot.clear();
  watched_.push_back(&c);
  // Raised on joining and on leaving, so a number remembered from an earlier registration no
  // longer matches.
  ++s.generation;
  s.ownerDirty = true;
  s.role = ColliderState::Role::None;
  s.layer = c.gameObject().layer();
  occupants_[&c.transform()].colliders.push_back(&c);
  NeedsCheck(c);
  MarkStructure();
}

void World::RemoveCollider(Collider& c) {
  ColliderState& s = c.state();
  if (!s.registered || s.world != this) return;
  pairs_.Forget(c);
  bodyPairs_.Forget(c);
  // Must run while s.owner is still set: a member is taken out of its body's list and compound
  // through that pointer.
  LeaveRole(c);
  if (s.owner) Erase(s.owner->state().attached, &c);
  s.owner = nullptr;
  // The last entry fills the gap and learns its new slot: removing slot 1 of 4 moves entry 3 to
  // slot 1. If the shape is itself the last, it is written over itself and then popped.
  colliders_[s.index] = colliders_.back();
  colliders_[s.index]->state().index = s.index;
  colliders_.pop_back();
  std::vector<Collider*>& list = s.resting ? resting_ : watched_;
  list[s.listIndex] = list.back();
  list[s.listIndex]->state().listIndex = s.listIndex;
  list.pop_back();
  s.resting = false;
  s.registered = false;
  s.world = nullptr;
  ++s.generation;
  s.ownerDirty = true;
  if (auto it = occupants_.find(&c.transform()); it != occupants_.end()) {
    Erase(it->second.colliders, &c);
    // Bodies on the same transform share this entry, so it goes only when both lists are empty.
    if (it->second.colliders.empty() && it->second.bodies.empty()) occupants_.erase(it);
  }
  Erase(checkColliders_, &c);
  Erase(moved_, &c);
}

// Together with Rest this keeps a registered shape in exactly one of the two lists. The still
// count restarts even when the shape is already watched.
void World::Watch(Collider& c) {
  ColliderState& s = c.state();
  s.stillSteps = 0;
  if (!s.resting) return;
  resting_[s.listIndex] = resting_.back();
  resting_[s.listIndex]->state().listIndex = s.listIndex;
  resting_.pop_back();
  s.resting = false;
  s.listIndex = watched_.size();
  watched_.push_back(&c);
}

void World::Rest(Collider& c) {
  ColliderState& s = c.state();
  if (s.resting) return;
  // The swap uses the old listIndex, so it has to finish before the new slot in resting_ is
  // stored.
  watched_[s.listIndex] = watched_.back();
  watched_[s.listIndex]->state().listIndex = s.listIndex;
  watched_.pop_back();
  s.resting = true;
  s.listIndex = resting_.size();
  resting_.push_back(&c);
}

void World::ColliderShapeChanged(Collider& c) {
  ColliderState& s = c.state();
  // Set even for an unregistered shape, so that the next EnsureShape builds anew instead of
  // reusing the old geometry.
  s.shapeDirty = true;
  if (!s.registered || s.world != this) return;
  // Whether it may join a body can change too (a mesh turning convex).
  s.ownerDirty = true;
  // A member's geometry also feeds the body's compound, centre of mass and inertia, so the whole
  // body has to be rebuilt.
  if (s.role == ColliderState::Role::Member && s.owner) s.owner->state().dirty = true;
  NeedsCheck(c);
  MarkStructure();
}

// Searches from the shape's own object upwards, and the nearest usable body wins. A body that is
// destroyed, unregistered or in another world is passed over and the search goes on above it.
Rigidbody* World::FindOwner(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& component : t->gameObject().components())
      if (auto* body = dynamic_cast<Rigidbody*>(component.get()))
        if (!body->destroyed() && body->state().registered && body->state().world == this) return body;
  return nullptr;
}

bool World::ChainChanged(const Collider& c) const {
  const ColliderState& s = c.state();
  // With the owner on the shape's own object, no change of parents can alter the answer.
  if (s.owner && &s.owner->transform() == &c.transform()) return false;
  const Transform* t = c.transform().parent();
  for (const Transform* expected : s.chain) {
    // Chain entries are never null, so running out of parents returns here before t is followed
    // further.
    if (t != expected) return true;
    t = t->parent();
  }
  // Without an owner the chain reached the root, so any parent beyond it is new and might bring a
  // body. With an owner, what lies above it does not matter.
  return !s.owner && t != nullptr;
}

void World::ResolveOwner(Collider& c) {
  ColliderState& s = c.state();
  s.ownerDirty = false;
  Watch(c);
  Rigidbody* owner = FindOwner(c);
  s.chain.clear();
  // Records the parents up to and including the owner, for ChainChanged. For a shape under B,
  // under A with the body, under R, the chain is B, A; without an owner it would be B, A, R.
  if (!owner || &owner->transform() != &c.transform()) {
    for (const Transform* t = c.transform().parent(); t; t = t->parent()) {
      s.chain.push_back(t);
      if (owner && t == &owner->transform()) break;
    }
  }
  if (owner != s.owner) {
    // Leaves the role while s.owner is still the old body, whose lists and compound name this
    // shape.
    LeaveRole(c);
    if (s.owner) Erase(s.owner->state().attached, &c);
    s.owner = owner;
    if (owner) owner->state().attached.push_back(&c);
  }
  // Needed even when the owner is unchanged, since a switch to trigger or convex can change the
  // role.
  SetRole(c);
}

void World::SetRole(Collider& c) {
  ColliderState& s = c.state();
  using Role = ColliderState::Role;
  bool concave = IsConcaveMesh(c);
  if (concave && s.owner && !s.warnedMesh) {
    log::Warning("MeshCollider on \"" + c.name() +
                 "\" is under a Rigidbody; triangle meshes are static (set convex to let it join the body)");
    s.warnedMesh = true;
  }
  // Triggers and concave meshes under a body get an object of their own, which still names the
  // body through actor.body.
  Role wanted = !c.isTrigger() && s.owner && !concave ? Role::Member : Role::Standalone;
  if (wanted == s.role) {
    // Same role: a standalone shape whose actor names a body keeps it up to date.
    if (s.role == Role::Standalone && s.actor.body != s.owner) s.shapeDirty = true;
    return;
  }
  LeaveRole(c);
  s.role = wanted;
  if (wanted == Role::Member) {
    s.owner->state().members.push_back(&c);
    s.owner->state().dirty = true;
  } else {
    s.shapeDirty = true;  // builds its own object at the structural pass
  }
}

// Ends with no role, so a second call does nothing. The owner stays set; the caller decides about
// that.
void World::LeaveRole(Collider& c) {
  ColliderState& s = c.state();
  switch (s.role) {
    case ColliderState::Role::Member:
      if (s.owner) {
        BodyState& b = s.owner->state();
        // The body's compound still names this shape: take it out of Bullet until rebuilt.
        RemoveFromWorld(b.actor);
        Erase(b.members, &c);
        b.dirty = true;
        MarkStructure();
      }
      s.childIndex = -1;
      break;
    case ColliderState::Role::Standalone:
      RemoveStandalone(c);
      break;
    case ColliderState::Role::None:
      break;
  }
  s.role = ColliderState::Role::None;
}

void World::EnsureShape(Collider& c, Vec3 scale) {
  ColliderState& s = c.state();
  if (s.shape && !s.shapeDirty && s.builtScale == scale) return;
  ShapeDescription d;
  c.Describe(d);
  // This can free the Bullet shape that an object still points to. BuildStandalone and RebuildBody
  // therefore take the object out of the world first and give it the new shape before adding it
  // again.
  s.shape = BuildShape(d, scale, c.name());
  s.shape->shape->setUserPointer(&c);
  s.builtScale = scale;
  s.shapeDirty = false;
}

void World::BuildStandalone(Collider& c) {
  ColliderState& s = c.state();
  Actor& a = s.actor;
  RemoveFromWorld(a);
  Placement p = PlacementOf(c.transform());
  s.current = p;
  EnsureShape(c, p.scale);
  Pose pose = CentrePose(p, s.shape->center);
  if (!IsFinite(pose)) {
    log::Warning("collider on \"" + c.name() + "\": placement is not a number; placed at the origin");
    pose = {};
  }
  // The object is made once, with zero mass and no motion state, and reused by later builds, so
  // everything that can differ between builds is set again below.
  if (!s.object) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape->shape.get());
    s.object = std::make_unique<btRigidBody>(info);
    s.object->setUserPointer(&a);
  } else {
    s.object->setCollisionShape(s.shape->shape.get());
  }
  a.kind = c.isTrigger() ? Actor::Kind::Trigger : Actor::Kind::Static;
  a.dynamic = false;
  a.hasShape = true;
  a.object = s.object.get();
  a.body = s.owner;
  a.single = &c;
  a.singleState = &s;
  a.compound = nullptr;
  // Clears what the previous build left: a trigger that turned solid would otherwise still give no
  // contact response.
  int flags = s.object->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                 btCollisionObject::CF_KINEMATIC_OBJECT |
                                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // Must be settled before AddToWorld, where Bullet lists only non-static bodies for the box
  // updates. A moving shape left static would keep its old box.
  flags |= a.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (a.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  btTransform t = ToBt(pose);
  s.object->setWorldTransform(t);
  // Bullet derives a kinematic object's velocity from the gap between the two transforms; setting
  // both keeps a jump from counting as speed.
  s.object->setInterpolationWorldTransform(t);
  s.object->setLinearVelocity(btVector3(0, 0, 0));
  s.object->setAngularVelocity(btVector3(0, 0, 0));
  // A world pose here; for a member of a body, pushed holds the pose in the body object's frame.
  s.pushed = pose;
  AddToWorld(a);
  if (a.moving) s.object->activate(true);
}

// Keeps the Bullet object and shape for the next BuildStandalone and clears only the link to the
// body.
void World::RemoveStandalone(Collider& c) {
  ColliderState& s = c.state();
  RemoveFromWorld(s.actor);
  s.actor.body = nullptr;
}

// ---------------------------------------------------------------- bodies

void World::AddBody(Rigidbody& b) {
  BodyState& s = b.state();
  if (s.registered) return;
  s.world = this;
  s.registered = true;
  s.index = bodies_.size();
  bodies_.push_back(&b);
  ++s.generation;
  s.dirty = true;
  // Makes CurrentObjectPose trust the transform rather than an old Bullet placement.
  s.written = false;
  // Shapes on this object and below may belong to it now.
  for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>()) {
    if (!c->state().registered || c->state().world != this) continue;
    c->state().ownerDirty = true;
    NeedsCheck(*c);
  }
  occupants_[&b.transform()].bodies.push_back(&b);
  NeedsCheck(b);
  MarkStructure();
}

void World::RemoveBody(Rigidbody& b) {
  BodyState& s = b.state();
  if (!s.registered || s.world != this) return;
  bodyPairs_.Forget(b);
  RemoveFromWorld(s.actor);
  for (Collider* c : s.attached) {
    ColliderState& cs = c->state();
    // Members need no LeaveRole: the body has already left the world and its member list is
    // cleared as a whole below.
    if (cs.role == ColliderState::Role::Member) {
      cs.role = ColliderState::Role::None;
      cs.childIndex = -1;
    } else if (cs.role == ColliderState::Role::Standalone) {
      // Its object names this body as its own: rebuilt without it.
      RemoveStandalone(*c);
      cs.role = ColliderState::Role::None;
    }
    cs.owner = nullptr;
    cs.ownerDirty = true;
    NeedsCheck(*c);
  }
  s.attached.clear();
  if (auto it = occupants_.find(&b.transform()); it != occupants_.end()) {
    std::erase(it->second.bodies, &b);
    if (it->second.colliders.empty() && it->second.bodies.empty()) occupants_.erase(it);
  }
  std::erase(checkBodies_, &b);
  std::erase(dueBodies_, &b);
  s.members.clear();
  // Bullet must not keep a compound of shapes that may go before it is rebuilt.
  s.object->setCollisionShape(s.emptyShape.get());
  // Only after the object has the empty shape, since until then it may point at this compound.
  s.compound.reset();
  s.actor.compound = nullptr;
  s.actor.single = nullptr;
  s.actor.singleState = nullptr;
  bodies_[s.index] = bodies_.back();
  bodies_[s.index]->state().index = s.index;
  bodies_.pop_back();
  s.registered = false;
  s.world = nullptr;
  s.dirty = true;
  MarkStructure();
}

void World::BodyStructureChanged(Rigidbody& b) {
  BodyState& s = b.state();
  s.dirty = true;
  if (s.registered && s.world == this) MarkStructure();
}

// Applies at once, without a rebuild. An unregistered body gets its values when RebuildBody next
// runs.
void World::BodyPropertiesChanged(Rigidbody& b) {
  if (b.state().registered && b.state().world == this) ApplyMassProperties(b);
}

void World::ApplyMassProperties(Rigidbody& b) {
  BodyState& s = b.state();
  btRigidBody& o = *s.object;
  const int flags = o.getCollisionFlags();
  if (b.isKinematic()) {
    o.setMassProps(0, btVector3(0, 0, 0));
  } else {
    // unitInertia is the inertia for a mass of one, so it scales with the mass.
    o.setMassProps(b.mass(), s.unitInertia * b.mass());
    // Freezing needs the inverse that setMassProps has just computed: zero there means no torque
    // turns the body about that local axis. Done earlier, it would be overwritten.
    btVector3 inv = o.getInvInertiaDiagLocal();
    const RigidbodyConstraints c = b.constraints();
    if (HasAny(c, RigidbodyConstraints::FreezeRotationX)) inv.setX(0);
    if (HasAny(c, RigidbodyConstraints::FreezeRotationY)) inv.setY(0);
    if (HasAny(c, RigidbodyConstraints::FreezeRotationZ)) inv.setZ(0);
    o.setInvInertiaDiagLocal(inv);
    // Bullet's gyroscopic term changes the spin straight, past the inverse inertia, so it
    // would turn a body about an axis frozen here (a bike turning hard would roll).
    if (HasAny(c, RigidbodyConstraints::FreezeRotation)) o.setFlags(o.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  }
  // setMassProps marks a massless body static; keep the flags the body had.
  o.setCollisionFlags(flags);
  // Carries the changed local inverse inertia over to the world-space tensor that the solver uses.
  o.updateInertiaTensor();
  const RigidbodyConstraints c = b.constraints();
  // These factors act along world axes, unlike the rotation freezes above, which follow the body's
  // own axes.
  o.setLinearFactor(btVector3(HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                              HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                              HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
  // Worked out for steps of fixedStep_, so the drag is right only at that step length.
  o.setDamping(DampingFor(b.drag(), fixedStep_), DampingFor(b.angularDrag(), fixedStep_));
  if (b.useGravity()) {
    o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    // Bullet stores gravity as a force using the current mass, so this has to follow setMassProps.
    o.setGravity(ToBt(gravity_));
  } else {
    // Without the flag, adding the body to the world or changing the world's gravity would give it
    // gravity again.
    o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(btVector3(0, 0, 0));
  }
}

void World::MeasureReach(BodyState& s) {
  btVector3 centre;
  btScalar radius = 0;
  s.object->getCollisionShape()->getBoundingSphere(centre, radius);
  // An upper bound on how far the shape extends from the object's origin, whichever way the
  // offsets point: a centre of mass 0.5 away, a sphere centre 0.2 from it and radius 1 give 1.7.
  // Needs the new collision shape already set.
  s.reach = s.com.magnitude() + centre.length() + radius;
}

void World::RebuildBody(Rigidbody& b) {
  BodyState& s = b.state();
  Actor& a = s.actor;
  btRigidBody& o = *s.object;
  RemoveFromWorld(a);
  // Read before s.com changes, because the old centre of mass is needed to get from Bullet's
  // placement back to the object's.
  Pose objectPose = CurrentObjectPose(s);
  if (!IsFinite(objectPose)) {
    log::Warning("Rigidbody on \"" + b.name() + "\": placement is not a number; placed at the origin");
    objectPose = {};
  }
  const bool teleported = !s.written || PlacementOf(b.transform()).pose() != s.lastWritten;
  const Placement bp = PlacementOf(b.transform());
  // Members are measured against the transform, not objectPose: their own placements come from the
  // same hierarchy, and a physics pose that has moved on would shift them.
  const Pose toBody = Inverse(bp.pose());

  // Each member's centre in the object's frame.
  struct Part {
    Collider* c;
    Pose local;
  };
  std::vector<Part> parts;
  parts.reserve(s.members.size());
  // Shapes count by volume: volume 1 at x = 0 and volume 3 at x = 4 put the centre of mass at 12 /
  // 4 = 3. With no volume it falls back to the object's origin.
  float volume = 0;
  Vec3 weighted;
  for (Collider* c : s.members) {
    ColliderState& cs = c->state();
    cs.current = PlacementOf(c->transform());
    EnsureShape(*c, cs.current.scale);
    Pose local = Compose(toBody, CentrePose(cs.current, cs.shape->center));
    cs.pushed = local;
    parts.push_back({c, local});
    volume += cs.shape->volume;
    weighted += local.position * cs.shape->volume;
  }
  if (b.customCenterOfMass_)
    s.com = b.centerOfMass_;
  else
    s.com = volume > 0 ? weighted / volume : Vec3{};

  std::vector<MassPart> mass;
  s.compound.reset();
  a.compound = nullptr;
  a.single = nullptr;
  a.singleState = nullptr;
  a.hasShape = !parts.empty();
  btCollisionShape* shape = s.emptyShape.get();
  // A lone shape can serve directly only if its centre lies on the centre of mass and it is not
  // turned; otherwise a compound has to carry the offset.
  if (parts.size() == 1 && NearlyIdentity({parts[0].local.position - s.com, parts[0].local.rotation})) {
    ColliderState& cs = parts[0].c->state();
    shape = cs.shape->shape.get();
    a.single = parts[0].c;
    a.singleState = &cs;
    cs.childIndex = 0;
    mass.push_back({shape, btTransform::getIdentity(), cs.shape->volume});
  } else if (!parts.empty()) {
    s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i) {
      ColliderState& cs = parts[i].c->state();
      // Bullet turns a body about its origin, so children are placed relative to the centre of
      // mass. With the centre at x = 3, shapes at 0 and 4 go to -3 and 1.
      btTransform local = ToBt(Pose{parts[i].local.position - s.com, parts[i].local.rotation});
      s.compound->addChildShape(local, cs.shape->shape.get());
      cs.childIndex = static_cast<int>(i);
      mass.push_back({cs.shape->shape.get(), local, cs.shape->volume});
    }
    a.compound = s.compound.get();
    shape = s.compound.get();
  }
  s.unitInertia = UnitInertia(mass);
  o.setCollisionShape(shape);
  MeasureReach(s);

  a.kind = Actor::Kind::Body;
  a.dynamic = !b.isKinematic();
  a.object = &o;
  a.body = &b;
  int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  // Set before ApplyMassProperties, which saves these flags and puts them back after setMassProps.
  o.setCollisionFlags(flags);
  ApplyMassProperties(b);

  // Bullet's transform is that of the centre of mass; CurrentObjectPose does the reverse.
  // Velocities are not touched, so a body rebuilt in motion keeps moving.
  const btTransform t = ToBt(Compose(objectPose, Pose{s.com, Quat::identity()}));
  o.setWorldTransform(t);
  o.setInterpolationWorldTransform(t);
  // Only a body placed from outside restarts its step history at the new pose; a rebuild in
  // mid-motion leaves the history alone.
  if (teleported) {
    s.lastWritten = bp.pose();
    s.written = true;
    s.previousStep = s.currentStep = objectPose;
  }
  s.dirty = false;
  AddToWorld(a);
  o.activate(true);
}

Pose World::CurrentObjectPose(const BodyState& s) const {
  const Pose shown = PlacementOf(s.body.transform()).pose();
  // A transform that differs from the last written pose was moved by someone else, and that move
  // wins over Bullet's placement.
  if (!s.written || shown != s.lastWritten) return shown;
  // The transform is as we left it: the world's own placement is the true one.
  Pose physics = PoseFromBt(s.object->getWorldTransform());
  // Steps back from the centre of mass in the body's own frame: with com at (0, 1, 0) and an
  // upright body at height 5, the object is at height 4.
  return Compose(physics, Pose{-s.com, Quat::identity()});
}

}  // namespace sky::physics_detail
