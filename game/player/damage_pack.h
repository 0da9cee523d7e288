// What the generic "ApplyDamage" message carries: hit points to take and who dealt them.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

struct DamagePack {
  int Damage = 0;          // hit points
  Ref<GameObject> Owner;   // the shooter, or empty
};

}  // namespace sky::game
