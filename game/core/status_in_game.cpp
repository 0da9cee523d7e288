/*
 * Copies hp into the shared enemyHealth once, at start; later changes to hp are not passed on
 * here.
 */
#include "game/core/status_in_game.h"

#include "game/core/global_constant.h"

namespace sky::game {

void StatusInGame::Start() { GlobalConstant::enemyHealth = hp; }

}  // namespace sky::game
