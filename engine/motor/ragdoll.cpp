/*
 * Hands a character's bones over between the pose writers and the physics, and stops its own
 * shapes from colliding. The switch works downwards for bodies and shapes, upwards for pose
 * writers.
 */
#include "engine/motor/ragdoll.h"

#include "engine/anim/humanoid_rig.h"
#include "engine/motor/head_look.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"

namespace sky {

void SetRagdollActive(GameObject& boneRoot, bool active) {
  for (Rigidbody* body : boneRoot.GetComponentsInChildren<Rigidbody>(true)) body->setIsKinematic(!active);
  for (Collider* shape : boneRoot.GetComponentsInChildren<Collider>(true))
    if (!shape->isTrigger()) shape->setEnabled(active);
  // The rig and the head-look write the bones every frame: as a ragdoll, the physics does.
  for (Transform* t = &boneRoot.transform(); t; t = t->parent()) {
    // The walk continues to the top of the hierarchy, so rigs on every ancestor are switched.
    for (HumanoidRig* rig : t->gameObject().GetComponents<HumanoidRig>()) rig->setEnabled(!active);
    for (HeadLookController* look : t->gameObject().GetComponents<HeadLookController>()) look->setEnabled(!active);
  }
}

void IgnoreCollisionsWithin(GameObject& root) {
  const std::vector<Collider*> shapes = root.GetComponentsInChildren<Collider>(true);
  // Starting at i + 1 visits each pair once: 20 shapes make 190 calls.
  for (size_t i = 0; i < shapes.size(); ++i)
    for (size_t j = i + 1; j < shapes.size(); ++j) Physics::IgnoreCollision(*shapes[i], *shapes[j]);
}

}  // namespace sky
