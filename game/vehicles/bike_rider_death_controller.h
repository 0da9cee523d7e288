// On a motorbike rider's hit shape: a player shot at the rider (the aim test sets
// `isDead`) destroys the bike, which in turn kills the rider. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/base/status_in_game.h"

namespace sky::game {

class BikeRiderDeathController : public Component {
 public:
  Ref<StatusInGame> status;  // the bike's hit points (set on the scene object; may be missing)
  bool isDead = false;       // a player shot hit the rider

  void Update() override;
};

}  // namespace sky::game
