/*
 * Forwards static physics calls to whichever PhysicsSystem is active at that moment. Spatial
 * queries go through ActiveWorld and turn a missing system into an empty result, while gravity and
 * transform syncing ask the system itself. Pair and layer filters go to free functions in
 * physics_detail instead, so they can be set with no system running.
 */
#include "engine/physics/physics_queries.h"

#include "engine/physics/collider.h"
#include "engine/physics/detail/layer_matrix.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physics_system.h"

namespace sky {

namespace {

physics_detail::World* ActiveWorld() {
  PhysicsSystem* system = PhysicsSystem::active();
  return system ? &system->world() : nullptr;
}

// The 2-D test casts along z across this depth of the world, metres.
constexpr float kPlaneDepth = Physics::kMaxRayDistance / 2;

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                                           QueryTriggers triggers) {
  physics_detail::World* world = ActiveWorld();
  // No system reads the same to the caller as a ray that met nothing.
  if (!world) return std::nullopt;
  return world->Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                                            QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  if (physics_detail::World* world = ActiveWorld())
    world->RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
  return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, LayerMask layerMask, QueryTriggers triggers) {
  std::vector<Collider*> found;
  if (physics_detail::World* world = ActiveWorld()) world->OverlapSphere(centre, radius, layerMask, triggers, found);
  return found;
}

bool Physics::AnyBoundsOverlap(Vec3 min, Vec3 max, LayerMask layerMask, QueryTriggers triggers,
                               const GameObject* except) {
  physics_detail::World* world = ActiveWorld();
  return world && world->AnyBoundsOverlap(min, max, layerMask, triggers, except);
}

Collider* Physics::OverlapPoint2D(Vec2 point, LayerMask layerMask, QueryTriggers triggers) {
  // With kPlaneDepth at 5000 the ray runs from z = -5000 to z = 5000. Its length of 10000 is
  // exactly kMaxRayDistance, so the cut for long rays takes nothing off.
  auto hit = Raycast({point.x, point.y, -kPlaneDepth}, Vec3::forward(), 2 * kPlaneDepth, layerMask, triggers);
  return hit ? hit->collider : nullptr;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { physics_detail::SetPairIgnored(a, b, ignore); }
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) { return physics_detail::PairIgnored(a, b); }

void Physics::SetLayerCollision(int layerA, int layerB, bool collide) {
  physics_detail::SetLayersCollide(layerA, layerB, collide);
}
// The matrix stores which layers collide, so the answer is inverted here.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return !physics_detail::LayersCollide(layerA, layerB); }
void Physics::ResetLayerCollisions() { physics_detail::ResetLayerMatrix(); }

Vec3 Physics::gravity() {
  PhysicsSystem* system = PhysicsSystem::active();
  // Callers get the default Earth gravity when no system is active.
  return system ? system->gravity() : Vec3{0, -9.81f, 0};
}

void Physics::setGravity(Vec3 g) {
  // Without an active system the value is dropped, not kept for a later one.
  if (PhysicsSystem* system = PhysicsSystem::active()) system->setGravity(g);
}

void Physics::SyncTransforms() {
  if (PhysicsSystem* system = PhysicsSystem::active()) system->SyncTransforms();
}

}  // namespace sky
