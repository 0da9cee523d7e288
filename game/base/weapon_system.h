// The two scene-wide services the weapon code shares, reached through static handles:
// `Pool`, the pool of reusable scene objects (projectiles, shells, blood and hit effects),
// and `Finder`, the tag finder that seekers and launchers ask for targets. The scene's
// WeaponSystemManager fills them on creation. Either may be empty (no manager in the
// scene, or its service gone with its scene): every user tests for presence and falls
// back to a fresh copy, or to no seeking. Main thread only.
#pragma once

#include "engine/scene/ref.h"
#include "game/base/finder_pool.h"
#include "game/base/object_pool_manager.h"

namespace sky::game {

struct WeaponSystem {
  static Ref<ObjectPoolManager> Pool;  // the scene's pool, or empty
  static Ref<FinderPool> Finder;       // the scene's tag finder, or empty
};

}  // namespace sky::game
