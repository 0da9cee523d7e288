#include "engine/physics/detail/contact_filter.h"

#include "engine/physics/collider.h"
#include "engine/physics/detail/layer_matrix.h"
#include "engine/scene/game_object.h"

namespace sky::physics_detail {

bool ActorsMayInteract(const Actor& a, const Actor& b) {
  if (!a.hasShape || !b.hasShape) return false;
  if (a.body && a.body == b.body) return false;
  if (a.trigger() || b.trigger()) return true;
  return a.dynamic || b.dynamic;
}

bool ObjectsMayInteract(const btCollisionObject* oa, const btCollisionObject* ob) {
  const Actor* a = ActorOf(oa);
  const Actor* b = ActorOf(ob);
  if (!a || !b) return true;
  if (!ActorsMayInteract(*a, *b)) return false;
  // Bodies joined by a joint that keeps them apart (Bullet's constraint links).
  if (!oa->checkCollideWith(ob)) return false;
  if (a->singleState && b->singleState && !CollidersMayInteract(*a->singleState, *b->singleState)) return false;
  return true;
}

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  const Actor* aa = ActorOf(a);
  const Actor* ab = ActorOf(b);
  if (!aa || !ab) return btCollisionDispatcher::needsCollision(a, b);
  if (!ObjectsMayInteract(a, b)) return false;
  // Trigger pairs are refreshed every step so a body asleep inside a volume still stays;
  // a pair just added needs its first points even when both sides sleep. Otherwise two
  // sleeping sides keep the points they had, which are still true.
  if (aa->trigger() || ab->trigger()) return true;
  if (aa->freshStep == *stepIndex_ || ab->freshStep == *stepIndex_) return true;
  return a->isActive() || b->isActive();
}

bool FilteringDispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
  if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
  if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
  return ObjectsMayInteract(a, b);
}

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* pa, btBroadphaseProxy* pb) const {
  const auto* oa = static_cast<const btCollisionObject*>(pa->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(pb->m_clientObject);
  const Actor* a = ActorOf(oa);
  const Actor* b = ActorOf(ob);
  if (!a || !b) {
    return (pa->m_collisionFilterGroup & pb->m_collisionFilterMask) != 0 &&
           (pb->m_collisionFilterGroup & pa->m_collisionFilterMask) != 0;
  }
  // Layers and ignored pairs are left to the dispatcher: they can change while the pair lives.
  return ActorsMayInteract(*a, *b);
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Trigger volumes are the objects without contact response: a flag test first.
  if (pair.m_algorithm && (!a->hasContactResponse() || !b->hasContactResponse())) {
    const Actor* aa = ActorOf(a);
    const Actor* ab = ActorOf(b);
    if (aa && ab && (aa->trigger() || ab->trigger())) {
      static btManifoldArray manifolds;
      manifolds.resizeNoInitialize(0);
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool ChildShapesMayInteract(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* ca = static_cast<const Collider*>(a->getUserPointer());
  const auto* cb = static_cast<const Collider*>(b->getUserPointer());
  if (!ca || !cb) return true;
  return CollidersMayInteract(ca->state(), cb->state());
}

}  // namespace sky::physics_detail
