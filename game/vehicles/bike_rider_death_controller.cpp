/*
 * Polls a flag the aim test raises and, once per hit, zeroes the bike's hit points, clearing it
 * first.
 */
#include "game/vehicles/bike_rider_death_controller.h"

#include "engine/core/log.h"

namespace sky::game {

void BikeRiderDeathController::Update() {
  if (!isDead) return;
  isDead = false;
  if (StatusInGame* bike = status.get()) {
    bike->hp = 0;
  } else {
    log::Warning("BikeRiderDeathController: the rider was shot but knows no bike to wreck");
  }
}

}  // namespace sky::game
