/*
 * Spawns an effect through the shared pool if there is one, otherwise directly in the scene.
 */
#include "game/player/effect_spawn.h"

#include "engine/scene/scene.h"
#include "game/base/weapon_system.h"

namespace sky::game {

GameObject* SpawnEffect(Scene& scene, const Template* effect, Vec3 position, const Quat& rotation, float lifetime) {
  if (!effect) return nullptr;
  // The pool gets -1 for a lifetime of 0 or less, while 2.5 passes through unchanged.
  if (ObjectPoolManager* pool = WeaponSystem::Pool.get())
    return pool->Spawn(effect, position, rotation, lifetime > 0 ? lifetime : -1);
  GameObject& copy = scene.Spawn(*effect, position, rotation);
  if (lifetime > 0) scene.Destroy(copy, lifetime);
  return &copy;
}

}  // namespace sky::game
