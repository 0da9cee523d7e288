// A ray past one body: the nearest solid shape that is not the body's own (a wheel looks
// for the ground under its car, whose own box would otherwise be the first thing it hits).
// The body's shapes are left out in the broad phase, so they cost nothing.
#include <bullet/BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/detail/body_state.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/collider_state.h"
#include "engine/physics/detail/physics_world.h"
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
    triangle = a->compound ? -1 : part;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  const Rigidbody* ignored;
  LayerMask mask;
  Collider* collider = nullptr;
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
  RaycastHit hit;
  hit.collider = cb.collider;
  hit.rigidbody = cb.collider->state().owner;
  hit.gameObject = &cb.collider->gameObject();
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &cb.collider->transform();
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = origin + direction * hit.distance;
  hit.normal = FromBt(cb.normal).normalized();
  hit.triangleIndex = cb.triangle;
  return hit;
}

}  // namespace sky::physics_detail
