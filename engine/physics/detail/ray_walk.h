// The world's ray walk: every object whose bounds the ray crosses is offered to the
// callback's filter and then tested. Boxes (alone or inside a compound) are met by an exact
// slab test in the box's own frame: Bullet's convex ray test, a cast against the shape's
// support function, loses its footing on long thin boxes (a short ray down onto a 738 m
// road slab misses it more often than not). Spheres are met by the closed form, which is
// exact and far cheaper than that cast. Every other shape goes through Bullet's own test. Compound children are named by their child index, as Bullet does.
#pragma once

#include <bullet/BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace sky::physics_detail {

void WalkRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);

// The exact ray-box test: `box` places the box, `half` its half edge lengths. A ray that
// starts inside the box does not hit it. On a hit, `fraction` (0..1 along from..to) and the
// world normal of the face entered.
bool RayHitsBox(const btTransform& box, const btVector3& half, const btVector3& from, const btVector3& to,
                btScalar& fraction, btVector3& normal);

// The exact ray-sphere test, on the same terms as the box's.
bool RayHitsSphere(const btVector3& centre, btScalar radius, const btVector3& from, const btVector3& to,
                   btScalar& fraction, btVector3& normal);

}  // namespace sky::physics_detail
