// A walker at the kerb: before stepping off the pavement onto a crossing it looks both
// ways and waits while a car is coming, so the traffic seldom has to brake for anyone.
#include <cmath>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "game/world/ai_character_control.h"

namespace sky::game {

namespace {

constexpr float kKerbAhead = 1.0f;     // m ahead a walker looks for the edge of the pavement
constexpr float kOnArea = 0.5f;        // m a point may lie from the mesh and still be on it
constexpr float kCarComing = 2.0f;     // m/s towards the crossing that makes a car coming
constexpr float kCarStanding = 6.0f;   // m: a car this near may move off any moment

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

int AreaAt(Vec3 p) {
  const auto hit = NavSystem::SamplePosition(p, kOnArea, kAllAreas);
  return hit ? hit->area : kNotWalkableArea;
}

}  // namespace

bool AICharacterControl::AtTheKerb(Vec3 heading, Vec3& step) const {
  heading = Flat(heading);
  if (heading.sqrMagnitude() < 1e-6f) return false;
  const Vec3 here = transform().position();
  if (AreaAt(here) != kWalkableArea) return false;  // out on the crossing: go on across
  step = here + heading.normalized() * kKerbAhead;
  const int next = AreaAt(step);
  return next != kWalkableArea && next != kNotWalkableArea;
}

bool AICharacterControl::CarComing(Vec3 step) const {
  for (const Collider* c : Physics::OverlapSphere(step, kTrafficLook)) {
    const Rigidbody* body = c->attachedRigidbody();
    if (!body || !body->gameObject().CompareTag("Vehicle")) continue;
    const Vec3 to = Flat(step - body->position());
    const Vec3 v = Flat(body->velocity());
    if (to.magnitude() > kTrafficLook) continue;  // its shape reaches in, the car is farther
    if (to.magnitude() < kCarStanding) return true;
    if (v.magnitude() > kCarComing && Dot(v, to) > 0) return true;
  }
  return false;
}

bool AICharacterControl::WaitAtTheKerb(NavMeshAgent& agent) {
  Vec3 step;
  const bool kerb = AtTheKerb(kerbWait_ ? kerbHeading_ : agent.desiredVelocity(), step);
  const bool wait = kerb && CarComing(step);
  if (wait && !kerbWait_) {
    kerbHeading_ = agent.desiredVelocity();
    kerbSpeed_ = agent.speed();
    agent.setSpeed(0);
  } else if (!wait && kerbWait_) {
    agent.setSpeed(kerbSpeed_);
  }
  kerbWait_ = wait;
  kerbWaitRenewed_ = wait;
  return wait;
}

void AICharacterControl::LeaveTheKerb() {
  if (!kerbWait_) return;
  kerbWait_ = false;
  if (NavMeshAgent* agent = agent_.get()) agent->setSpeed(kerbSpeed_);
}

}  // namespace sky::game
