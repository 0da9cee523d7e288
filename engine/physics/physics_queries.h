// Questions put to the active physics world: ray casts, sphere overlaps, pairs of shapes
// that ignore each other, and the 32 x 32 layer collision matrix. Queries see the world as
// the last physics step left it (PhysicsSystem::SyncTransforms pushes later moves), skip
// trigger volumes unless asked, and with layer mask 0 hit nothing. Without an active
// PhysicsSystem they find nothing. Result pointers are valid until the end of the frame
// (destruction is deferred); keep Refs beyond it. Main thread only.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/layers.h"

namespace sky {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  Collider* collider = nullptr;      // the shape hit
  Rigidbody* rigidbody = nullptr;    // its body, or null
  GameObject* gameObject = nullptr;  // the shape's object
  Transform* transform = nullptr;    // the body's placement, else the shape's
  Vec3 point;                        // world, metres
  Vec3 normal;                       // world unit surface normal at the point
  float distance = 0;                // metres from the ray's origin
  int triangleIndex = -1;            // mesh shapes: the triangle hit
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Longer rays are cut to this length, metres (far beyond the city; keeps hit points
  // precise to a fraction of a millimetre in single precision).
  static constexpr float kMaxRayDistance = 10000.0f;

  // The nearest shape along the ray within `maxDistance`. Shapes the origin lies inside are
  // not hit; mesh shapes only from their front.
  static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                           LayerMask layerMask = layers::kDefaultRaycastLayers,
                                           QueryTriggers triggers = QueryTriggers::Ignore);
  // Every shape along the ray (the nearest point of each), nearest first.
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                            LayerMask layerMask = layers::kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Ignore);
  // Shapes overlapping the sphere, in the order they were enabled.
  static std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, LayerMask layerMask = layers::kEverything,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
  // Whether the bounds of any shape in the mask (but those on `except`) overlap the box
  // from `min` to `max`: the broad phase alone, a cheap first look that rules out every
  // shape a ray or a sweep inside the box could meet. Bounds may run a little wide.
  static bool AnyBoundsOverlap(Vec3 min, Vec3 max, LayerMask layerMask = layers::kDefaultRaycastLayers,
                               QueryTriggers triggers = QueryTriggers::Ignore, const GameObject* except = nullptr);
  // The first shape (from -z) whose outline seen along the z axis covers the point: a 2-D
  // point test against shapes projected on x/y.
  static Collider* OverlapPoint2D(Vec2 point, LayerMask layerMask = layers::kDefaultRaycastLayers,
                                  QueryTriggers triggers = QueryTriggers::Collide);

  // Two shapes that neither collide nor report contacts or trigger events with each other
  // (kept until `ignore` is false or one of them is destroyed).
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);

  // The layer collision matrix (process-wide, symmetric, everything collides at start):
  // shapes on layers that don't collide neither touch nor report contacts or triggers.
  static void SetLayerCollision(int layerA, int layerB, bool collide);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true) {
    SetLayerCollision(layerA, layerB, !ignore);
  }
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Every layer collides with every other again (tests, a fresh run).
  static void ResetLayerCollisions();

  // The active system's gravity, m/s^2.
  static Vec3 gravity();
  static void setGravity(Vec3 g);
  static void SyncTransforms();
};

}  // namespace sky
