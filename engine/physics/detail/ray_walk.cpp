/*
 * Carries one ray from the broad phase down to single shapes. WalkRay gives the broad phase a
 * Walk, whose process receives candidate objects; those the callback's filter accepts go to
 * TestObject, which splits a compound into children, and TestShape then picks the test for each
 * shape. The caller's callback is shared all the way down: its m_closestHitFraction shrinks as
 * hits are accepted and lets later work be skipped. RayHitsBox and RayHitsSphere hold no state, so
 * they also work by themselves.
 */
#include "engine/physics/detail/ray_walk.h"

#include <bullet/BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <bullet/BulletCollision/CollisionShapes/btBoxShape.h>
#include <bullet/BulletCollision/CollisionShapes/btCompoundShape.h>
#include <bullet/BulletCollision/CollisionShapes/btSphereShape.h>
#include <bullet/LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace sky::physics_detail {

namespace {

// Below this a ray runs parallel to a pair of faces (the box's local units).
constexpr btScalar kParallel = btScalar(1e-12);

// A tie keeps the hit already found, since an equal fraction is dropped. The child info lives on
// this stack frame, so the callback may read it during addSingleResult but must not keep the
// pointer.
void Report(const btCollisionObject& object, int child, btScalar fraction, const btVector3& normal,
            btCollisionWorld::RayResultCallback& callback) {
  if (fraction >= callback.m_closestHitFraction) return;
  btCollisionWorld::LocalShapeInfo info;
  info.m_shapePart = -1;
  info.m_triangleIndex = child;
  btCollisionWorld::LocalRayResult result(&object, child >= 0 ? &info : nullptr, normal, fraction);
  callback.addSingleResult(result, true);
}

// Passes a compound child's hits on with the child's index, the way Bullet names them.
struct ChildHits : btCollisionWorld::RayResultCallback {
  ChildHits(btCollisionWorld::RayResultCallback& parent, int child) : parent_(parent), child_(child) {
    // Starting from the parent's cut-off lets Bullet skip anything behind a hit already found; the
    // flags carry options such as back-face filtering into the triangle test.
    m_closestHitFraction = parent.m_closestHitFraction;
    m_flags = parent.m_flags;
    m_collisionFilterGroup = parent.m_collisionFilterGroup;
    m_collisionFilterMask = parent.m_collisionFilterMask;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child_;
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    const btScalar result = parent_.addSingleResult(r, normalInWorldSpace);
    // The parent may refuse the hit or keep a cut-off of its own, so its value is copied back
    // instead of r's fraction. Without this, Bullet would go on testing the child against an old
    // limit.
    m_closestHitFraction = parent_.m_closestHitFraction;
    return result;
  }

 private:
  btCollisionWorld::RayResultCallback& parent_;
  int child_;
};

// `place` is the shape's own world transform, which for a compound's child differs from the
// object's. `child` is -1 when the shape is the object's own.
void TestShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& place, int child,
               const btTransform& from, const btTransform& to, btCollisionWorld::RayResultCallback& callback) {
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const auto& box = static_cast<const btBoxShape&>(shape);
    btScalar fraction;
    btVector3 normal;
    if (RayHitsBox(place, box.getHalfExtentsWithMargin(), from.getOrigin(), to.getOrigin(), fraction, normal))
      Report(object, child, fraction, normal, callback);
    return;
  }
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    // Flying bullets and trigger balls are spheres by the hundred: the closed form is
    // exact and far cheaper than a cast against the support function.
    const auto& ball = static_cast<const btSphereShape&>(shape);
    btScalar fraction;
    btVector3 normal;
    if (RayHitsSphere(place.getOrigin(), ball.getRadius(), from.getOrigin(), to.getOrigin(), fraction, normal))
      Report(object, child, fraction, normal, callback);
    return;
  }
  // Bullet's single-object test takes the object as mutable; it only reads it.
  auto* mutableObject = const_cast<btCollisionObject*>(&object);
  // A lone shape has no child index to add, so a mesh's own triangle index reaches the callback
  // unchanged.
  if (child < 0) {
    btCollisionWorld::rayTestSingle(from, to, mutableObject, &shape, place, callback);
    return;
  }
  ChildHits hits(callback, child);
  btCollisionWorld::rayTestSingle(from, to, mutableObject, &shape, place, hits);
}

void TestObject(const btCollisionObject& object, const btTransform& from, const btTransform& to,
                btCollisionWorld::RayResultCallback& callback) {
  const btCollisionShape* shape = object.getCollisionShape();
  const btTransform& place = object.getWorldTransform();
  if (!shape->isCompound()) {
    TestShape(object, *shape, place, -1, from, to, callback);
    return;
  }
  const auto& compound = static_cast<const btCompoundShape&>(*shape);
  // The bounds of the whole segment, not cut at the nearest hit. They can only let too much
  // through: a ray from (0,0,0) to (10,10,0) also passes a small child near (9,1,0), which the
  // shape test then rejects.
  btVector3 rayLo = from.getOrigin(), rayHi = from.getOrigin();
  rayLo.setMin(to.getOrigin());
  rayHi.setMax(to.getOrigin());
  for (int i = 0; i < compound.getNumChildShapes() && callback.m_closestHitFraction > 0; ++i) {
    const btTransform childPlace = place * compound.getChildTransform(i);
    const btCollisionShape& childShape = *compound.getChildShape(i);
    btVector3 lo, hi;
    childShape.getAabb(childPlace, lo, hi);
    if (!TestAabbAgainstAabb2(rayLo, rayHi, lo, hi)) continue;
    TestShape(object, childShape, childPlace, i, from, to, callback);
  }
}

struct Walk : btBroadphaseRayCallback {
  Walk(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& cb) : callback(cb) {
    from.setIdentity();
    from.setOrigin(a);
    to.setIdentity();
    to.setOrigin(b);
    const btVector3 dir = (b - a).normalized();
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a large finite inverse, because an infinite one times zero would
      // give NaN in the broad phase's bounds test. For a ray from (0,0,0) to (0,-5,0) the inverses
      // are large, -1, large, the signs 0, 1, 0, and m_lambda_max is 5, the ray's length.
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(b - a);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // No hit can be nearer than fraction 0, so both the filter and the shape tests are skipped
    // from here on.
    if (callback.m_closestHitFraction == btScalar(0)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (callback.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) TestObject(*object, from, to, callback);
    return true;
  }
  btTransform from, to;
  btCollisionWorld::RayResultCallback& callback;
};

}  // namespace

// Each axis gives the span of t the ray spends between two opposite faces; the box is hit where
// the three spans overlap. With half (1,1,1) at the origin and a ray from (0,5,0) to (0,-5,0), x
// and z are parallel and inside, y gives 0.6 and 0.4, so enter is 0.4, leave is 0.6 and the normal
// is (0,1,0).
bool RayHitsBox(const btTransform& box, const btVector3& half, const btVector3& from, const btVector3& to,
                btScalar& fraction, btVector3& normal) {
  // btTransform::inverse transposes the basis, so `box` must hold rotation and translation without
  // scale. Lengths then survive the change of frame, and t means the same in both.
  const btTransform toLocal = box.inverse();
  const btVector3 a = toLocal * from;
  const btVector3 d = toLocal * to - a;
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int face = -1;
  btScalar faceSign = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(d[axis]) < kParallel) {
      // With no movement along this axis the ray stays outside for good, or this axis sets no
      // limit. A start exactly on the face plane counts as inside.
      if (std::fabs(a[axis]) > half[axis]) return false;
      continue;
    }
    const btScalar t0 = (-half[axis] - a[axis]) / d[axis];
    const btScalar t1 = (half[axis] - a[axis]) / d[axis];
    const btScalar tNear = std::min(t0, t1), tFar = std::max(t0, t1);
    // The latest entry is the face really crossed. On an exact edge hit the strict comparison
    // keeps the lower axis.
    if (tNear > enter) {
      enter = tNear;
      face = axis;
      faceSign = d[axis] > 0 ? -1 : 1;  // the face the ray comes in through
    }
    leave = std::min(leave, tFar);
  }
  // Parallel to every face, starting inside, missing, or beyond the ray's end.
  if (face < 0 || enter > leave || enter <= 0 || enter > 1) return false;
  btVector3 local(0, 0, 0);
  local[face] = faceSign;
  fraction = enter;
  normal = box.getBasis() * local;
  return true;
}

// Solves dd*t² + 2*b*t + c = 0 for the distance from the centre to equal the radius. For radius 1
// at the origin and a ray from (0,5,0) to (0,-5,0): dd = 100, c = 24, b = -50, disc = 100, so t =
// (50 - 10) / 100 = 0.4.
bool RayHitsSphere(const btVector3& centre, btScalar radius, const btVector3& from, const btVector3& to,
                   btScalar& fraction, btVector3& normal) {
  const btVector3 d = to - from;
  const btVector3 m = from - centre;
  const btScalar dd = d.length2();
  const btScalar c = m.length2() - radius * radius;
  // A start exactly on the surface has c = 0 and counts as inside. Here kParallel is compared with
  // a squared length, so it rules out rays up to about 1e-6 long.
  if (c <= 0 || dd <= kParallel) return false;  // starts inside, or no ray at all
  const btScalar b = m.dot(d);
  if (b >= 0) return false;  // heading away from the centre
  const btScalar disc = b * b - dd * c;
  if (disc < 0) return false;
  // The smaller root is the way in; the larger one is the way out. A ray that just grazes the ball
  // has disc = 0 and still counts as a hit.
  const btScalar t = (-b - std::sqrt(disc)) / dd;
  if (t <= 0 || t > 1) return false;
  fraction = t;
  normal = (m + d * t) / radius;
  return true;
}

// Objects may come in any order along the ray, so the nearest hit comes from comparing fractions,
// not from who is first. The broad phase goes by bounds as last updated: an object moved since
// then can be passed over.
void WalkRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback) {
  Walk walk(from, to, callback);
  world.getBroadphase()->rayTest(from, to, walk);
}

}  // namespace sky::physics_detail
