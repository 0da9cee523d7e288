/*
 * Spawns what a person leaves behind: a randomly drawn pickup as a new scene object, and blood
 * taken from the shared pool.
 */
#include "game/world/death_drop.h"

#include "game/base/weapon_system.h"

namespace sky::game {

GameObject* DropPickup(Scene& scene, const std::vector<const Template*>& items, Vec3 position, const Quat& rotation,
                       RandomStream& random) {
  if (items.empty()) return nullptr;
  // Drawn before the list's size is looked at, so a single-item list still uses one number of the
  // stream.
  const int r = random.Between(0, 9);
  const Template* pick = nullptr;
  if (r > 6) {
    // The rare drops; with a single template there is none.
    if (items.size() < 2) return nullptr;
    // The upper bound is exclusive: three items give index 1 or 2.
    pick = items[static_cast<size_t>(random.Range(1, static_cast<int>(items.size())))];
  } else {
    pick = items[0];
  }
  if (!pick) return nullptr;
  return &scene.Spawn(*pick, position, rotation);
}

GameObject* SpawnHitBlood(GameObject& character, const Template* blood) {
  ObjectPoolManager* pool = WeaponSystem::Pool.get();
  if (!blood || !pool || character.transform().childCount() == 0) return nullptr;
  const Transform& first = *character.transform().children().front();
  return pool->Spawn(blood, first.position(), first.rotation(), 1.0f);
}

}  // namespace sky::game
