// The physics part of the frame, over a Bullet world (single precision). Each fixed step
// (after the components' physics-step calls) it pushes teleports, kinematic moves and
// moved static shapes into the world, calls its step participants (the raycast wheels),
// steps it exactly once by the fixed step, writes the dynamic bodies' placements back to
// their transforms, then delivers trigger and contact events (enter once, stay every step
// while touching, exit once) to every component of both shapes' objects and of their
// bodies' objects, disabled components included. Shapes and bodies join the active system when they are enabled (a system
// made later adopts the ones already running). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/step_participant.h"
#include "engine/scene/scene_system.h"

namespace sky {

class Rigidbody;

namespace physics_detail {
class World;
}

class PhysicsSystem : public SceneSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The newest live system, or null.
  static PhysicsSystem* active() { return active_; }

  // m/s^2, default (0, -9.81, 0).
  Vec3 gravity() const;
  void setGravity(Vec3 g);

  // Pushes transform moves made since the last step into the world now, so ray casts and
  // overlaps see them (they otherwise see the placements of the last step).
  void SyncTransforms();

  // Participants are called in the order they joined, every step, before the world steps.
  void AddStepParticipant(PhysicsStepParticipant& p);
  void RemoveStepParticipant(PhysicsStepParticipant& p);

  // The nearest solid shape along the ray that is not part of `ignored` (a wheel's ray
  // past its own car). Trigger volumes are never hit; otherwise as Physics::Raycast.
  std::optional<RaycastHit> RaycastPastBody(const Rigidbody& ignored, Vec3 origin, Vec3 direction,
                                            float maxDistance, LayerMask mask = layers::kDefaultRaycastLayers);

  void OnInput() override;
  void OnPhysicsStep(float step) override;

  physics_detail::World& world() { return *world_; }

 private:
  static PhysicsSystem* active_;
  std::unique_ptr<physics_detail::World> world_;
  std::vector<PhysicsStepParticipant*> participants_;
};

}  // namespace sky
