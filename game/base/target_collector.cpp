/*
 * Rebuilds a list of weak references to tagged objects, and filters it again on reading because
 * objects can be destroyed between the two.
 */
#include "game/base/target_collector.h"

#include "engine/scene/scene.h"

namespace sky::game {

void TargetCollector::Refresh(const Scene& scene) {
  Targets.clear();
  for (GameObject* object : scene.FindGameObjectsWithTag(tag_))
    if (!object->pendingDestroy()) Targets.emplace_back(object);
}

// The raw pointers are for immediate use; keep a Ref to hold a target for longer.
std::vector<GameObject*> TargetCollector::liveTargets() const {
  std::vector<GameObject*> out;
  for (const Ref<GameObject>& target : Targets)
    if (GameObject* object = target.get(); object && !object->pendingDestroy()) out.push_back(object);
  return out;
}

}  // namespace sky::game
