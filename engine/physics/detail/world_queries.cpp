// The World's queries: ray casts (our ray walk: exact on boxes, Bullet's tests elsewhere)
// and sphere overlaps (Bullet's), with our layer masks, trigger choice and shape identities
// on top.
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

// Hits this close to the ray's origin start inside the shape: they don't count.
constexpr float kInsideFraction = 1e-6f;

bool InMask(const Collider& c, LayerMask mask) { return (mask & layers::Mask(c.gameObject().layer())) != 0; }

// The early filter, run on a whole actor before any exact test. A compound passes whatever its
// layers, since its shapes may sit on different ones; the collectors check the mask again for the
// shape that was hit.
bool ActorQueried(const btCollisionObject* object, LayerMask mask, QueryTriggers triggers) {
  const Actor* a = ActorOf(object);
  if (!a || !a->hasShape) return false;
  if (a->trigger() && triggers == QueryTriggers::Ignore) return false;
  if (a->single && !InMask(*a->single, mask)) return false;
  return true;
}

// Receives the hits of one ray walk. With keepAll every accepted hit goes to `hits`, unsorted and
// possibly several per shape; otherwise only the nearest stays in `best`, which means something
// only when `found` is set.
struct RayCollector : btCollisionWorld::RayResultCallback {
  struct Hit {
    Collider* collider;
    float fraction;
    btVector3 normal;
    int triangle;
  };
  RayCollector(LayerMask m, QueryTriggers t, bool all) : mask(m), triggers(t), keepAll(all) {
    // The GJK cast is the closer of Bullet's two ray tests against convex shapes.
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ActorQueried(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // The value returned tells Bullet how much of the ray is still of interest. Collecting all
    // keeps it at 1 so that farther hits are still reported; a rejected hit must not shorten it
    // either.
    const btScalar keepGoing = keepAll ? btScalar(1) : m_closestHitFraction;
    const Actor* a = ActorOf(r.m_collisionObject);
    if (!a) return keepGoing;
    // For a compound the triangle index slot carries the child's index, which picks the collider;
    // for a single mesh it is the triangle itself.
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = a->compound ? ColliderOf(*a, part) : a->single;
    if (!c || !InMask(*c, mask)) return keepGoing;
    // Dropped before the closest fraction is touched, so a shape around the origin does not hide
    // what lies beyond it.
    if (r.m_hitFraction <= kInsideFraction) return keepGoing;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // In a compound `part` named a child, so no triangle can be reported.
    const int triangle = a->compound ? -1 : part;
    if (keepAll) {
      hits.push_back({c, r.m_hitFraction, n, triangle});
      return keepGoing;
    }
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = {c, r.m_hitFraction, n, triangle};
      found = true;
    }
    return m_closestHitFraction;
  }

  LayerMask mask;
  QueryTriggers triggers;
  bool keepAll;
  bool found = false;
  Hit best{};
  std::vector<Hit> hits;
};

// Turns the contact points of a sphere test into a list of colliders, each listed once however
// many points it gave.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* q, LayerMask m, QueryTriggers t, std::vector<Collider*>& o)
      : query(q), mask(m), triggers(t), out(o) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ActorQueried(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance is a gap: points up to 0.0001 apart still count as touching, and
    // penetration is negative.
    if (cp.getDistance() > 1e-4f) return 0;
    // Bullet may hand the pair over in either order, so the probe is looked for first and the
    // index is taken from the other side.
    const bool otherIsOne = w0->getCollisionObject() == query;
    const btCollisionObjectWrapper* other = otherIsOne ? w1 : w0;
    const int index = otherIsOne ? index1 : index0;
    // The shape's own user pointer names the collider where there is one; failing that, the index
    // finds it through the actor.
    auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
    if (!c) {
      const Actor* a = ActorOf(other->getCollisionObject());
      c = a ? ColliderOf(*a, index) : nullptr;
    }
    if (c && InMask(*c, mask) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return 0;
  }

  const btCollisionObject* query;
  LayerMask mask;
  QueryTriggers triggers;
  std::vector<Collider*>& out;
};

RaycastHit MakeHit(const RayCollector::Hit& h, Vec3 origin, Vec3 dir, float length) {
  return MakeRaycastHit(*h.collider, h.fraction, h.normal, h.triangle, origin, dir, length);
}

// A usable ray: unit direction and a finite length; false when it can hit nothing.
bool PrepareRay(Vec3 origin, Vec3& direction, float& maxDistance, LayerMask mask) {
  // An infinite maxDistance is accepted and cut to kMaxRayDistance below. Callers must go on with
  // the changed direction and length, because hit fractions are measured along that segment.
  if (mask == 0) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
  direction = direction.normalized();
  if (direction.sqrMagnitude() == 0) return false;
  if (std::isnan(maxDistance) || maxDistance <= 0) return false;
  maxDistance = std::min(maxDistance, Physics::kMaxRayDistance);
  return true;
}

}  // namespace

// Run before every query. Sync(false) applies pending structural changes without polling the
// transforms, and it can mark the boxes stale, so it has to come before the flags are read.
void World::PrepareQueries(btScalar* sweep) {
  Sync(false);
  if (sweep) *sweep = 0;
  // After a step with a small sweep, a ray can use the old boxes if its walk allows for that much
  // slack. The flags stay set, so a later query that passes no sweep still gets its boxes updated.
  if (!aabbsStale_ && aabbsTrailStep_ && sweep && stepSweep_ <= kMaxSweep) {
    *sweep = stepSweep_;
    return;
  }
  if (aabbsStale_) {
    world_->updateAabbs();
  } else if (aabbsTrailStep_) {
    // Only the simulation moved things since the boxes were made: the dynamic bodies' boxes.
    world_->updateDynamicAabbs();
  }
  aabbsStale_ = aabbsTrailStep_ = false;
}

std::optional<RaycastHit> World::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                         QueryTriggers triggers) {
  if (!PrepareRay(origin, direction, maxDistance, mask)) return std::nullopt;
  btScalar slack = 0;
  PrepareQueries(&slack);
  RayCollector cb(mask, triggers, false);
  WalkRay(*world_, ToBt(origin), ToBt(origin + direction * maxDistance), cb, slack);
  if (!cb.found) return std::nullopt;
  return MakeHit(cb.best, origin, direction, maxDistance);
}

void World::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                       std::vector<RaycastHit>& out) {
  out.clear();
  if (!PrepareRay(origin, direction, maxDistance, mask)) return;
  btScalar slack = 0;
  PrepareQueries(&slack);
  RayCollector cb(mask, triggers, true);
  WalkRay(*world_, ToBt(origin), ToBt(origin + direction * maxDistance), cb, slack);
  // One hit per shape, its nearest.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RayCollector::Hit& a, const RayCollector::Hit& b) {
    // Nearest first, so the first hit met for a shape is the one to keep: A at 0.5, B at 0.3 and A
    // at 0.2 give A at 0.2, then B at 0.3.
    return a.fraction < b.fraction;
  });
  for (const auto& h : cb.hits) {
    bool seen = std::any_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.collider; });
    if (!seen) out.push_back(MakeHit(h, origin, direction, maxDistance));
  }
}

void World::OverlapSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers,
                          std::vector<Collider*>& out) {
  out.clear();
  // Written as !(radius >= 0) so that NaN is turned away along with negative values.
  if (mask == 0 || !(radius >= 0) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
      !std::isfinite(centre.z))
    return;
  // No sweep is passed: the contact test has no slack to make up for old boxes, so they are
  // brought up to date here.
  PrepareQueries();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  OverlapCollector cb(&probe, mask, triggers, out);
  world_->contactTest(&probe, cb);
  // Ordering by serial makes the result independent of the order in which Bullet reported the
  // contacts.
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->state().serial < b->state().serial; });
}

namespace {

bool Counts(const btBroadphaseProxy& proxy, LayerMask mask, QueryTriggers triggers, const GameObject* except) {
  const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
  if (!ActorQueried(object, mask, triggers)) return false;
  const Actor* a = ActorOf(object);
  return !(except && a->single && &a->single->gameObject() == except);
}

}  // namespace

// Compares boxes only, so true means that the bounds meet, not that the shapes themselves touch.
bool World::AnyBoundsOverlap(Vec3 min, Vec3 max, LayerMask mask, QueryTriggers triggers, const GameObject* except) {
  if (mask == 0 || !IsFinite(Pose{min, Quat::identity()}) || !IsFinite(Pose{max, Quat::identity()})) return false;
  PrepareQueries();
  // The broad phase's own trees, walked with a kept stack and left at the first find
  // (Bullet's box test makes a stack each call and always walks to the end).
  const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(min), ToBt(max));
  for (const btDbvt& tree : broadphase_->m_sets) {
    if (!tree.m_root) continue;
    boundsStack_.clear();
    boundsStack_.push_back(tree.m_root);
    while (!boundsStack_.empty()) {
      const btDbvtNode* n = boundsStack_.back();
      boundsStack_.pop_back();
      // A node's volume encloses everything below it, so a miss drops the whole branch.
      if (!Intersect(n->volume, box)) continue;
      if (n->isinternal()) {
        boundsStack_.push_back(n->childs[0]);
        boundsStack_.push_back(n->childs[1]);
      } else if (Counts(*static_cast<const btBroadphaseProxy*>(n->data), mask, triggers, except)) {
        return true;
      }
    }
  }
  return false;
}

// `dir` must be of unit length and `length` the one the ray was cast with: fraction 0.25 of a 40
// long ray gives distance 10. The transform is the owning body's when there is one, while
// gameObject stays the collider's own.
RaycastHit MakeRaycastHit(Collider& collider, float fraction, const btVector3& normal, int triangle, Vec3 origin,
                          Vec3 dir, float length) {
  RaycastHit hit;
  hit.collider = &collider;
  hit.rigidbody = collider.state().owner;
  hit.gameObject = &collider.gameObject();
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &collider.transform();
  hit.distance = fraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = FromBt(normal).normalized();
  hit.triangleIndex = triangle;
  return hit;
}

}  // namespace sky::physics_detail
