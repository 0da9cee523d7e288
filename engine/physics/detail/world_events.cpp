// The World's trigger and contact events: the touching pairs Bullet found in the step,
// compared with the previous step's, sent to both sides. A volume touched by a body's
// solid shapes is also a pair of its own (volume, body), which the body's object hears:
// once, however many of its shapes are inside.
#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/detail/body_state.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/collider_state.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace sky::physics_detail {

namespace {

bool Alive(const Collider& c, uint32_t generation) {
  const ColliderState& s = c.state();
  return s.registered && s.generation == generation;
}

bool Alive(const Rigidbody& b, uint32_t generation) {
  const BodyState& s = b.state();
  return s.registered && s.generation == generation;
}

// A solid shape inside its body: the body's object hears its trigger pairs as the body's.
Rigidbody* BodyOfMember(const Collider& c) {
  const ColliderState& s = c.state();
  return s.role == ColliderState::Role::Member ? s.owner : nullptr;
}

Vec3 VelocityNow(const Collider& c) {
  const ColliderState& s = c.state();
  if (s.role == ColliderState::Role::Member && s.owner) return FromBt(s.owner->state().object->getLinearVelocity());
  if (s.object) return FromBt(s.object->getLinearVelocity());
  return {};
}

}  // namespace

void World::CollectTouches() {
  found_.clear();
  order_.clear();
  contactStore_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const Actor* a0 = ActorOf(m->getBody0());
    const Actor* a1 = ActorOf(m->getBody1());
    if (!a0 || !a1) continue;
    const bool trigger = a0->trigger() || a1->trigger();
    // Trigger volumes must overlap; solid shapes count as touching within the contact offset.
    const float limit = trigger ? 0.0f : kContactOffset;
    int first = -1;
    for (int p = 0; p < points; ++p)
      if (m->getContactPoint(p).getDistance() < limit) {
        first = p;
        break;
      }
    if (first < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(first);
    Collider* c0 = a0->compound ? ColliderOf(*a0, pt.m_index0) : a0->single;
    Collider* c1 = a1->compound ? ColliderOf(*a1, pt.m_index1) : a1->single;
    if (!c0 || !c1 || c0 == c1) continue;
    const ColliderState& s0 = a0->singleState ? *a0->singleState : c0->state();
    const ColliderState& s1 = a1->singleState ? *a1->singleState : c1->state();
    if (!ActorsMayInteract(*a0, *a1) || !CollidersMayInteract(s0, s1)) continue;
    const bool zeroFirst = s0.serial < s1.serial;
    Touch t;
    t.key = PairKey(s0.serial, s1.serial);
    t.a = zeroFirst ? c0 : c1;
    t.b = zeroFirst ? c1 : c0;
    t.generationA = zeroFirst ? s0.generation : s1.generation;
    t.generationB = zeroFirst ? s1.generation : s0.generation;
    t.trigger = trigger;
    if (!trigger) {
      t.velocityA = zeroFirst ? a0->preSolveVelocity : a1->preSolveVelocity;
      t.velocityB = zeroFirst ? a1->preSolveVelocity : a0->preSolveVelocity;
      t.firstContact = static_cast<uint32_t>(contactStore_.size());
      for (int p = first; p < points; ++p) {
        const btManifoldPoint& cp = m->getContactPoint(p);
        if (cp.getDistance() >= limit) continue;
        // Bullet's normal points from body 1 towards body 0; we give it as seen from `a`.
        const Vec3 n = FromBt(cp.m_normalWorldOnB);
        ContactPoint out;
        out.point = FromBt((cp.m_positionWorldOnA + cp.m_positionWorldOnB) * 0.5f);
        out.normal = zeroFirst ? n : -n;
        out.separation = cp.getDistance();
        out.thisCollider = t.a;
        out.otherCollider = t.b;
        contactStore_.push_back(out);
      }
      t.contactCount = static_cast<uint32_t>(contactStore_.size()) - t.firstContact;
    }
    order_.push_back({t.key, static_cast<uint32_t>(found_.size())});
    found_.push_back(t);
  }
  // Sorted by pair through a small key array; two manifolds of one pair (rare: compound
  // children) count once.
  std::sort(order_.begin(), order_.end());
  touches_.clear();
  for (size_t i = 0; i < order_.size(); ++i)
    if (i == 0 || order_[i].first != order_[i - 1].first) touches_.push_back(found_[order_[i].second]);
  CollectBodyTouches();
}

void World::CollectBodyTouches() {
  bodyTouches_.clear();
  for (const Touch& t : touches_) {
    if (!t.trigger) continue;
    // In a trigger pair a solid side faces a volume (two shapes of one body never meet).
    auto add = [&](Collider& solid, Collider& volume, uint32_t volumeGeneration) {
      Rigidbody* body = BodyOfMember(solid);
      if (!body || !volume.isTrigger()) return;
      const BodyState& b = body->state();
      bodyTouches_.push_back(
          {(uint64_t{volume.state().serial} << 32) | b.serial, &volume, body, volumeGeneration, b.generation});
    };
    add(*t.a, *t.b, t.generationB);
    add(*t.b, *t.a, t.generationA);
  }
  // One per (volume, body): a car's three boxes inside one volume count once.
  std::sort(bodyTouches_.begin(), bodyTouches_.end(),
            [](const BodyTouch& x, const BodyTouch& y) { return x.key < y.key; });
  bodyTouches_.erase(std::unique(bodyTouches_.begin(), bodyTouches_.end(),
                                 [](const BodyTouch& x, const BodyTouch& y) { return x.key == y.key; }),
                     bodyTouches_.end());
}

void World::DeliverEvents() {
  bodyEvents_.clear();
  bodyPairs_.Update(bodyTouches_, bodyEvents_);
  // The shapes' pairs first, then the bodies' (both in pair order).
  for (size_t i = 0; i < events_.size(); ++i) Deliver(events_[i]);
  for (size_t i = 0; i < bodyEvents_.size(); ++i) SendBodyTrigger(bodyEvents_[i]);
}

void World::Deliver(const PairEvent& e) {
  const Touch& t = e.touch;
  if (!Alive(*t.a, t.generationA) || !Alive(*t.b, t.generationB)) return;
  if (t.trigger) {
    SendTrigger(e.kind, *t.a, t.generationA, *t.b, t.generationB);
    SendTrigger(e.kind, *t.b, t.generationB, *t.a, t.generationA);
  } else {
    SendContact(e.kind, *t.a, t.generationA, *t.b, t.generationB, t, true);
    SendContact(e.kind, *t.b, t.generationB, *t.a, t.generationA, t, false);
  }
}

namespace {

// Calls `hook` on every live component of `object`; stops as soon as either shape leaves
// the world. False when it stopped.
template <typename Hook>
bool ReachObject(GameObject& object, const Collider& self, uint32_t selfGeneration, const Collider& other,
                 uint32_t otherGeneration, Hook&& hook) {
  for (size_t i = 0; i < object.components().size(); ++i) {
    if (!Alive(self, selfGeneration) || !Alive(other, otherGeneration)) return false;
    Component* c = object.components()[i].get();
    if (!c->destroyed()) hook(*c);
  }
  return true;
}

// Contacts: the shape's object and, if another object owns its body, that object too.
template <typename Hook>
void ForEachContactReceiver(Collider& self, uint32_t selfGeneration, const Collider& other,
                            uint32_t otherGeneration, Hook&& hook) {
  GameObject& own = self.gameObject();
  Rigidbody* body = self.state().owner;
  GameObject* bodyObject = body ? &body->gameObject() : nullptr;
  if (!ReachObject(own, self, selfGeneration, other, otherGeneration, hook)) return;
  if (bodyObject && bodyObject != &own && !bodyObject->destroyed())
    ReachObject(*bodyObject, self, selfGeneration, other, otherGeneration, hook);
}

}  // namespace

void World::SendTrigger(PairEventKind kind, Collider& self, uint32_t selfGeneration, Collider& other,
                        uint32_t otherGeneration) {
  // A shape's pair reaches its own object only: a volume on a body is a sensor of its own
  // object, and a solid shape on its body's object is heard there through the body's pair.
  GameObject& own = self.gameObject();
  if (Rigidbody* body = BodyOfMember(self); body && &body->gameObject() == &own) return;
  ReachObject(own, self, selfGeneration, other, otherGeneration, [&](Component& c) {
    switch (kind) {
      case PairEventKind::Enter: c.OnTriggerEnter(other); break;
      case PairEventKind::Stay: c.OnTriggerStay(other); break;
      case PairEventKind::Exit: c.OnTriggerExit(other); break;
    }
  });
}

void World::SendBodyTrigger(const BodyPairEvent& e) {
  const BodyTouch& t = e.touch;
  Collider& volume = *t.trigger;
  Rigidbody& body = *t.body;
  auto live = [&] { return Alive(volume, t.triggerGeneration) && Alive(body, t.bodyGeneration); };
  if (!live()) return;
  GameObject& object = body.gameObject();
  if (object.destroyed()) return;
  for (size_t i = 0; i < object.components().size(); ++i) {
    if (!live()) return;
    Component* c = object.components()[i].get();
    if (c->destroyed()) continue;
    switch (e.kind) {
      case PairEventKind::Enter: c->OnTriggerEnter(volume); break;
      case PairEventKind::Stay: c->OnTriggerStay(volume); break;
      case PairEventKind::Exit: c->OnTriggerExit(volume); break;
    }
  }
}

void World::SendContact(PairEventKind kind, Collider& self, uint32_t selfGeneration, Collider& other,
                        uint32_t otherGeneration, const Touch& t, bool selfIsA) {
  // One Collision per side, rebuilt in a reused buffer (no allocation once grown).
  Collision& col = scratchCollision_;
  col.collider = &other;
  col.gameObject = &other.gameObject();
  col.rigidbody = other.state().owner;
  col.transform = col.rigidbody ? &col.rigidbody->transform() : &other.transform();
  col.contacts.clear();
  if (kind == PairEventKind::Exit) {
    col.relativeVelocity = VelocityNow(other) - VelocityNow(self);
  } else {
    col.relativeVelocity = selfIsA ? t.velocityB - t.velocityA : t.velocityA - t.velocityB;
    for (uint32_t i = 0; i < t.contactCount; ++i) {
      ContactPoint p = contactStore_[t.firstContact + i];
      if (!selfIsA) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
      }
      col.contacts.push_back(p);
    }
  }
  ForEachContactReceiver(self, selfGeneration, other, otherGeneration, [&](Component& c) {
    switch (kind) {
      case PairEventKind::Enter: c.OnContactEnter(col); break;
      case PairEventKind::Stay: c.OnContactStay(col); break;
      case PairEventKind::Exit: c.OnContactExit(col); break;
    }
  });
}

}  // namespace sky::physics_detail
