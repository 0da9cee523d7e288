/*
 * Joins the active navigation system on enable and leaves on disable or destruction, because that
 * system keeps raw pointers.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include "engine/nav/nav_system.h"

namespace sky {

NavMeshObstacle::~NavMeshObstacle() {
  if (system_) system_->Leave(*this);
}

void NavMeshObstacle::OnEnable() {
  if (NavSystem* s = NavSystem::active()) s->Join(*this);
}

void NavMeshObstacle::OnDisable() {
  if (system_) system_->Leave(*this);
}

void NavMeshObstacle::OnDestroy() { OnDisable(); }

}  // namespace sky
