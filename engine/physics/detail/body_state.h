// What the physics world keeps for each Rigidbody: its Bullet body (made with the
// component, so every property is stored there from the start), the compound of its
// shapes, the placement last written to the transform and the two step placements that
// interpolation blends. Main thread only.
#pragma once

#include <bullet/BulletCollision/CollisionShapes/btCompoundShape.h>
#include <bullet/BulletCollision/CollisionShapes/btEmptyShape.h>
#include <bullet/BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/detail/actor.h"
#include "engine/physics/detail/world_pose.h"

namespace sky {
class Collider;
class Rigidbody;
}  // namespace sky

namespace sky::physics_detail {

class World;

struct BodyState {
  explicit BodyState(Rigidbody& owner);
  ~BodyState();
  BodyState(const BodyState&) = delete;
  BodyState& operator=(const BodyState&) = delete;

  Rigidbody& body;
  uint32_t serial = 0;      // unique in the process, never reused (orders trigger pairs)
  uint32_t generation = 0;  // counts joins: events made before a leave never reach a rejoin
  World* world = nullptr;
  size_t index = 0;
  bool registered = false;

  std::unique_ptr<btEmptyShape> emptyShape;  // while the body has no solid shape
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> object;  // declared after its shapes
  Actor actor;

  std::vector<Collider*> attached;  // every shape whose owner this is
  std::vector<Collider*> members;   // the solid ones forming the Bullet shape, child order
  bool dirty = true;                // rebuild shape, mass and flags at the next sync

  btVector3 unitInertia{0.1f, 0.1f, 0.1f};  // diagonal inertia per kilogram, body frame
  Vec3 com;                                 // centre of mass in use, object-local metres

  Pose lastWritten;  // the object's world pose as the world last left its transform
  bool written = false;
  std::vector<LocalSnapshot> snapshot;  // its transform chain as last read or written
  Pose previousStep, currentStep;  // object poses after the last two steps (interpolation)
  bool pendingPosition = false, pendingRotation = false;
  Vec3 movePosition;
  Quat moveRotation;
  bool movedKinematic = false;  // a MovePosition/MoveRotation acted in this step
};

}  // namespace sky::physics_detail
