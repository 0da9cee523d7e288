#include "game/base/weapon_system_manager.h"

#include "engine/scene/scene.h"
#include "game/base/weapon_system.h"

namespace sky::game {

void WeaponSystemManager::OnCreate() {
  WeaponSystem::Pool = Ref<ObjectPoolManager>(scene().FindObjectOfType<ObjectPoolManager>());
  WeaponSystem::Finder = Ref<FinderPool>(scene().FindObjectOfType<FinderPool>());
}

void WeaponSystemManager::OnDestroy() {
  // The handles are weak: a pool or finder destroyed before us reads as empty here.
  if (ObjectPoolManager* pool = WeaponSystem::Pool.get()) pool->ClearPool();
  if (FinderPool* finder = WeaponSystem::Finder.get()) finder->ClearTarget();
}

}  // namespace sky::game
