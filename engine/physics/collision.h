// What a contact event carries: the other shape, its object and body, the contact points
// and the relative velocity. Handed to OnContactEnter/Stay/Exit; the pointers are valid
// during the call (keep Refs, not pointers, beyond it). Main thread only.
#pragma once

#include <vector>

#include "engine/math/vec.h"

namespace sky {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of contact between two shapes, seen from the receiving one.
struct ContactPoint {
  Vec3 point;                       // world position, metres (midway between the surfaces)
  Vec3 normal;                      // world unit normal, pointing from the other shape towards this one
  float separation = 0;             // distance between the surfaces, metres (negative: overlapping)
  Collider* thisCollider = nullptr;   // the receiving side's shape
  Collider* otherCollider = nullptr;  // the other side's shape
};

struct Collision {
  Collider* collider = nullptr;      // the other shape
  GameObject* gameObject = nullptr;  // the other shape's object
  Rigidbody* rigidbody = nullptr;    // the body the other shape belongs to, or null (static shape)
  Transform* transform = nullptr;    // the other body's placement, else the other shape's
  // Empty on exit; up to four points otherwise.
  std::vector<ContactPoint> contacts;
  // The other side's velocity minus this side's, m/s, measured before the solver acted in
  // the step that reported it (so a landing reports the impact speed, not the rebound).
  Vec3 relativeVelocity;

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace sky
