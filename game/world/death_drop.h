// What a dead or run-over person leaves: the loot drop and the blood of a vehicle hit.
// Main thread only.
#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/math/vec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

namespace sky::game {

// The drop of a death: r uniform in 0..9 from `random`; r > 6 (30%) picks one of
// items[1 .. n-1] uniformly, otherwise (70%) items[0]. Spawns a copy of it at the
// placement and returns it; null when nothing drops (no items, the rare branch with a
// single item, an empty entry).
GameObject* DropPickup(Scene& scene, const std::vector<const Template*>& items, Vec3 position, const Quat& rotation,
                       RandomStream& random);

// The blood of a vehicle hit: a copy of `blood` from the shared pool (WeaponSystem::Pool)
// at the placement of `character`'s first child, living 1 s. Null (and nothing spawned)
// without a first child, a template or the pool.
GameObject* SpawnHitBlood(GameObject& character, const Template* blood);

}  // namespace sky::game
