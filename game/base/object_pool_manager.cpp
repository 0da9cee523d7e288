/*
 * Serves each request from the first idle record of the same template, or else from a new copy.
 * Reused and new pooled copies both go through OnSpawn, which marks them active and so hides them
 * from later searches until they return.
 */
#include "game/base/object_pool_manager.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace sky::game {

GameObject* ObjectPoolManager::Spawn(const Template* source, Vec3 position, const Quat& rotation, float lifetime) {
  if (!source) {
    log::Warning("ObjectPoolManager: Spawn without a template ignored");
    return nullptr;
  }
  for (const Ref<ObjectPool>& entry : usedObject) {
    ObjectPool* record = entry.get();
    // Dead entries, and copies going away at the end of this frame, are never handed out.
    if (!record || record->gameObject().pendingDestroy()) continue;
    if (record->SourceTemplate == source && !record->Active) {
      record->OnSpawn(position, source->scale, rotation, source, lifetime);
      return &record->gameObject();
    }
  }
  GameObject& copy = scene().Spawn(*source, position, source->rotation);
  // A template without the record gives a copy that is never listed, so it is never reused.
  if (ObjectPool* record = copy.GetComponent<ObjectPool>()) {
    record->OnSpawn(position, source->scale, rotation, source, lifetime);
    usedObject.emplace_back(record);
  }
  return &copy;
}

}  // namespace sky::game
