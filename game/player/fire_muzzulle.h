// One gun's muzzle flash and how often it shows while the gun fires. Plain record, set on
// the player's input component, one per gun index.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

struct FireMuzzulle {
  Ref<GameObject> firMuzzul;  // the muzzle flash object (it hides itself after a moment)
  float fireRate = 0.1f;      // seconds between two shows of the flash
};

}  // namespace sky::game
