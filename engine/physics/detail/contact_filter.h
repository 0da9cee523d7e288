// Who may touch whom. One set of rules, asked at three places: the broadphase (which
// pairs Bullet tracks at all), the dispatcher (which tracked pairs get contact points this
// step, and which the solver pushes apart) and Bullet's compound-child callbacks (pairs of
// shapes inside a body). The event collector asks again, so a layer or ignore change
// takes effect on the next step even for pairs Bullet still tracks. Main thread only.
#pragma once

#include <bullet/btBulletCollisionCommon.h>

#include <cstdint>

#include "engine/physics/detail/actor.h"
#include "engine/physics/detail/collider_state.h"
#include "engine/physics/detail/layer_matrix.h"

namespace sky::physics_detail {

// Kinds: shapes of one body never meet; a trigger meets anything; two solid shapes meet
// when at least one of them is a dynamic body.
bool ActorsMayInteract(const Actor& a, const Actor& b);
// Shapes: the layer matrix and the ignored pairs (layers as read at the start of the step).
inline bool CollidersMayInteract(const ColliderState& a, const ColliderState& b) {
  if (!LayersCollide(a.layer, b.layer)) return false;
  return a.ignoreCount == 0 || b.ignoreCount == 0 || !SerialsIgnored(a.serial, b.serial);
}
// Both of the above for two Bullet objects (shape rules only when neither is a compound).
bool ObjectsMayInteract(const btCollisionObject* a, const btCollisionObject* b);

class FilteringDispatcher : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* config, const int64_t* stepIndex)
      : btCollisionDispatcher(config), stepIndex_(stepIndex) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;

 private:
  const int64_t* stepIndex_;
};

class BroadphaseFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// The dispatcher's near callback: pairs with a trigger volume start each step without the
// points of earlier steps (persistent points can linger inside a volume the shape has left),
// so a trigger overlaps exactly while this step's closest points say so.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// For Bullet's compound algorithms: may these two shapes (one of them inside a compound) touch?
bool ChildShapesMayInteract(const btCollisionShape* a, const btCollisionShape* b);

}  // namespace sky::physics_detail
