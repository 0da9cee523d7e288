/*
 * Storage for the shared handles, both empty until a manager fills them.
 */
#include "game/base/weapon_system.h"

namespace sky::game {

Ref<ObjectPoolManager> WeaponSystem::Pool;
Ref<FinderPool> WeaponSystem::Finder;

}  // namespace sky::game
