// AIVehicle's junction manners: a car about to drive into a junction waits at its mouth
// while another car is crossing the junction on a different heading, so cars turning
// across oncoming or crossing traffic do not meet in the middle.
#include <functional>

#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "game/world/ai_vehicle.h"

namespace sky::game {

float AIVehicle::JunctionMouth() const {
  const float v = vehicleSpeed / 2.7f;  // m/s
  return kJunctionRadius + kJunctionMouth + v * v / (2 * kBrakeDecel);
}

bool AIVehicle::JunctionBusy() const {
  if (!nextNode || !nextNode->GetComponent<WaysControl>() || currentNode.get() == nextNode.get()) return false;
  const Vec3 centre = nextNode->transform().position();
  const float d = Distance(transform().position(), centre);
  // Only at the mouth: a car already inside drives on and clears the junction.
  if (d <= kJunctionRadius || d > JunctionMouth()) return false;
  for (const Collider* c : Physics::OverlapSphere(centre, JunctionMouth() + kJunctionMouth)) {
    const Rigidbody* body = c->attachedRigidbody();
    if (!body) continue;
    const AIVehicle* other = body->gameObject().GetComponent<AIVehicle>();
    if (!other || other == this || other->isExplosion || other->vehicleStatus != VehicleStatus::AI) continue;
    if (Dot(other->transform().forward(), transform().forward()) > kSameWay) continue;  // going our way
    const float od = Distance(other->transform().position(), centre);
    // (Its junction is the one on the same spot: a crossing may be a junction per street.)
    const GameObject* its = other->nextNode.get();
    if (its && its != other->currentNode.get() && Distance(its->transform().position(), centre) < 1.0f) {
      // Another car at a mouth: the one nearer the middle goes first, unless a light
      // holds it or it stands waiting itself (for a third car, a jam): a car that is not
      // coming claims nothing, or a ring of cars each waiting for the next locks the
      // junction for good.
      if (other->trafficStop || other->vehicleSpeed < kStuckSpeed || od > other->JunctionMouth() ||
          od <= kJunctionRadius * 0.5f)
        continue;
      if (od < d || (od == d && std::less<const AIVehicle*>()(other, this))) return true;
      continue;
    }
    if (od <= kJunctionRadius) return true;
  }
  return false;
}

}  // namespace sky::game
