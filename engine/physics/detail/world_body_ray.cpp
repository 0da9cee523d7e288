// A ray past one body: the nearest solid shape that is not the body's own (a wheel looks
// for the ground under its car, whose own box would otherwise be the first thing it hits).
// The body's shapes are left out in the broad phase, so they cost nothing. Boxes are hit
// exactly: Bullet's ray against a convex shape is off by millimetres or more on a large
// box far from its centre (a long road slab), which a stiff suspension turns into a shake.
#include <bullet/BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/detail/body_state.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/collider_state.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/detail/ray_walk.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace sky::physics_detail {

namespace {

bool InMask(const Collider& c, LayerMask mask) { return (mask & layers::Mask(c.gameObject().layer())) != 0; }

struct PastBodyCollector : btCollisionWorld::RayResultCallback {
  PastBodyCollector(const Rigidbody& b, LayerMask m) : ignored(&b), mask(m) {
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Actor* a = ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!a || !a->hasShape || a->trigger() || a->body == ignored) return false;
    return !a->single || InMask(*a->single, mask);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const Actor* a = ActorOf(r.m_collisionObject);
    if (!a || r.m_hitFraction >= m_closestHitFraction || r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = a->compound ? ColliderOf(*a, part) : a->single;
    if (!c || !InMask(*c, mask)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    child = a->compound ? part : -1;
    triangle = a->compound ? -1 : part;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  const Rigidbody* ignored;
  LayerMask mask;
  Collider* collider = nullptr;
  int child = -1;  // the compound's child shape hit, or -1
  int triangle = -1;
  btVector3 normal{0, 1, 0};
};


}  // namespace

std::optional<RaycastHit> World::RaycastPastBody(const Rigidbody& ignored, Vec3 origin, Vec3 direction,
                                                 float maxDistance, LayerMask mask) {
  direction = direction.normalized();
  if (mask == 0 || direction.sqrMagnitude() == 0 || !(maxDistance > 0) || !IsFinite(Pose{origin, Quat::identity()}))
    return std::nullopt;
  maxDistance = std::min(maxDistance, Physics::kMaxRayDistance);
  PrepareQueries();
  PastBodyCollector cb(ignored, mask);
  world_->rayTest(ToBt(origin), ToBt(origin + direction * maxDistance), cb);
  if (!cb.collider) return std::nullopt;
  const btCollisionObject* object = cb.m_collisionObject;
  const btCollisionShape* shape = object->getCollisionShape();
  btTransform place = object->getWorldTransform();
  if (cb.child >= 0 && shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (cb.child < compound->getNumChildShapes()) {
      place = place * compound->getChildTransform(cb.child);
      shape = compound->getChildShape(cb.child);
    }
  }
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    btScalar fraction;
    btVector3 normal;
    if (RayHitsBox(place, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), ToBt(origin),
                   ToBt(origin + direction * maxDistance), fraction, normal)) {
      cb.m_closestHitFraction = fraction;
      cb.normal = normal;
    }
  }
  return MakeRaycastHit(*cb.collider, cb.m_closestHitFraction, cb.normal, cb.triangle, origin, direction, maxDistance);
}

}  // namespace sky::physics_detail
