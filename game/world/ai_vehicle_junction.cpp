// AIVehicle's junction manners: a car about to drive into a junction waits at its mouth
// while another car is crossing the junction on a different heading, so cars turning
// across oncoming or crossing traffic do not meet in the middle.
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "game/world/ai_vehicle.h"

namespace sky::game {

bool AIVehicle::JunctionBusy() const {
  if (!nextNode || !nextNode->GetComponent<WaysControl>()) return false;
  const GameObject* junction = nextNode.get();
  const Vec3 centre = junction->transform().position();
  const float d = Distance(transform().position(), centre);
  // Only at the mouth: a car already inside drives on and clears the junction.
  if (d <= kJunctionRadius || d > kJunctionRadius + kJunctionMouth) return false;
  for (const Collider* c : Physics::OverlapSphere(centre, kJunctionRadius)) {
    const Rigidbody* body = c->attachedRigidbody();
    if (!body) continue;
    const AIVehicle* other = body->gameObject().GetComponent<AIVehicle>();
    if (!other || other == this || other->isExplosion || other->vehicleStatus != VehicleStatus::AI) continue;
    // A car waiting at its own mouth or stop line, nose over the box's edge, is not in it.
    if (other->nextNode.get() == junction && other->currentNode.get() != junction) continue;
    if (Distance(other->transform().position(), centre) > kJunctionRadius) continue;
    if (Dot(other->transform().forward(), transform().forward()) > kSameWay) continue;  // going our way
    return true;
  }
  return false;
}

}  // namespace sky::game
