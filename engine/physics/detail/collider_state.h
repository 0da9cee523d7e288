// What the physics world keeps for each Collider: its built Bullet shape, the body it
// belongs to, the Bullet object of a body-less or trigger shape, and the placement last
// pushed. Main thread only.
#pragma once

#include <bullet/BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/detail/actor.h"
#include "engine/physics/detail/shape_factory.h"
#include "engine/physics/detail/world_pose.h"

namespace sky {
class Collider;
class Transform;
}  // namespace sky

namespace sky::physics_detail {

class World;

struct ColliderState {
  // How the shape takes part: in its body's shape, or as a Bullet object of its own
  // (a static shape, a trigger volume, or a triangle mesh).
  enum class Role : uint8_t { None, Member, Standalone };

  explicit ColliderState(Collider& owner);
  ~ColliderState();
  ColliderState(const ColliderState&) = delete;
  ColliderState& operator=(const ColliderState&) = delete;

  Collider& collider;
  uint32_t serial = 0;      // unique in the process, never reused
  uint32_t generation = 0;  // counts joins: events made before a leave never reach a rejoin
  World* world = nullptr;   // the world it has joined, or null
  size_t index = 0;         // in the world's list
  bool registered = false;

  std::unique_ptr<BuiltShape> shape;  // built at `builtScale`
  Vec3 builtScale;
  bool shapeDirty = true;

  Rigidbody* owner = nullptr;  // the nearest enabled body at or above, as last resolved
  bool ownerDirty = true;
  // The ancestors from the parent up to the owner's transform (or the root): a cheap way
  // to notice a re-parenting.
  std::vector<const Transform*> chain;
  Role role = Role::None;
  int childIndex = -1;  // in the owner's compound

  // Standalone shapes only; the object is declared after the shape it uses.
  std::unique_ptr<btRigidBody> object;
  Actor actor;
  Pose pushed;        // standalone: world pose given to Bullet; member: pose in the body's frame
  Placement current;  // the placement of the shape's object, read when it changed
  std::vector<LocalSnapshot> snapshot;  // standalone: the transform chain as last read
  bool resting = false;                 // on the world's resting list (else the watched one)
  size_t listIndex = 0;                 // in that list
  int stillSteps = 0;                   // steps checked without a move

  int layer = 0;        // the object's layer as read at the start of the step
  int touchCount = 0;   // pairs currently touching
  int ignoreCount = 0;  // pairs told to ignore each other
  bool warnedMesh = false;
  bool badPlacement = false;  // its transform holds NaN: warned once, not moved
};

// A live collider by serial, or null.
Collider* ColliderBySerial(uint32_t serial);

}  // namespace sky::physics_detail
