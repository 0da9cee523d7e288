/*
 * Steers a navigation agent in two states split by isAttack. While it is false, Update picks a new
 * random point whenever the agent has arrived or has no path. A strike sets it and nothing here
 * clears it, so the strolling ends there. The player's position is read at the strike itself and
 * not followed afterwards.
 */
#include "game/world/navmesh_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/collider.h"
#include "game/base/global_constant.h"
#include "game/core/game_controller.h"

namespace sky::game {

namespace {
constexpr float kFirstWalk = 10;  // m round the placement
constexpr float kNextWalk = 20;   // m round where it got to
}  // namespace

// Takes a random point in a ball round the object's current position and moves it onto the mesh,
// searching within the same radius. When no mesh is found the result is the world origin.
Vec3 NavmeshController::RandomNavmeshLocation(float radius) {
  const Vec3 point = Random::InsideUnitSphere() * radius + transform().position();
  if (auto hit = NavSystem::SamplePosition(point, radius, 1)) return hit->position;
  return Vec3::zero();
}

void NavmeshController::AttackAnimControl(bool attack) {
  if (Animator* a = animator_.get()) {
    a->SetBool("isAttack", attack);
    a->SetBool("isRun", !attack);
  }
}

void NavmeshController::OnEnable() {
  animator_ = GetComponent<Animator>();
  agent_ = GetComponent<NavMeshAgent>();
  NavMeshAgent* agent = agent_.get();
  if (agent && agent->isActiveAndEnabled() && agent->desiredVelocity().magnitude() < 0.1f)
    agent->setDestination(RandomNavmeshLocation(kFirstWalk));
}

void NavmeshController::Update() {
  NavMeshAgent* agent = agent_.get();
  // While a path is pending no new point is picked, so a request just made is not replaced.
  if (isAttack || !agent || !agent->isActiveAndEnabled() || agent->pathPending()) return;
  // Once at its point (or without one) it strolls on to another.
  if (agent->remainingDistance() <= agent->stoppingDistance() + 0.1f || !agent->hasPath())
    agent->setDestination(RandomNavmeshLocation(kNextWalk));
}

void NavmeshController::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("fightingOrgan") || !GlobalConstant::isAttack) return;
  log::Debug("KickHit");
  if (!player && GameController::Instance) player = GameController::Instance->plyr.get();
  NavMeshAgent* agent = agent_.get();
  if (player && agent && agent->isActiveAndEnabled()) agent->setDestination(player->transform().position());
  isAttack = true;
  AttackAnimControl(true);
}

}  // namespace sky::game
