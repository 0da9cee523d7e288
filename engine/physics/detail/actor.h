// One object in the Bullet world and what it stands for: a Rigidbody with its solid
// shapes (a single shape or a compound), a static shape, or a trigger volume. Bullet
// objects point back at their actor through the user pointer; shapes point at their
// Collider. Main thread only.
#pragma once

#include <bullet/BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>

#include "engine/math/vec.h"

class btCompoundShape;
class btRigidBody;

namespace sky {
class Collider;
class Rigidbody;
}  // namespace sky

namespace sky::physics_detail {

struct ColliderState;

struct Actor {
  enum class Kind : uint8_t { Body, Static, Trigger };
  Kind kind = Kind::Static;
  bool dynamic = false;   // a body moved by the simulation (not kinematic)
  bool hasShape = true;   // false for a body without solid shapes: it never touches anything
  bool inWorld = false;
  bool moving = false;    // a body-less shape that has moved (kept kinematic from then on)
  btRigidBody* object = nullptr;
  Rigidbody* body = nullptr;             // Body: itself; other kinds: the body they belong to, if any
  Collider* single = nullptr;            // the one shape, when the Bullet shape is not a compound
  ColliderState* singleState = nullptr;  // its bookkeeping (layer and serial read per pair)
  btCompoundShape* compound = nullptr;   // the member shapes, child index order
  int64_t freshStep = -1;                // the step it was (re)added in: pairs are computed even asleep
  Vec3 preSolveVelocity;                 // m/s, captured before the solver of the current step

  bool trigger() const { return kind == Kind::Trigger; }
};

inline Actor* ActorOf(const btCollisionObject* object) {
  return object ? static_cast<Actor*>(object->getUserPointer()) : nullptr;
}
// The shape of `actor` a contact or hit names by child index (compounds) or the single one.
Collider* ColliderOf(const Actor& actor, int childIndex);

}  // namespace sky::physics_detail
