/*
 * Publishes a component's hit points at start; with several holders, the last to start sets the
 * shared value.
 */
#include "game/base/status_in_game.h"

#include "game/base/global_constant.h"

namespace sky::game {

void StatusInGame::Start() { GlobalConstant::enemyHealth = hp; }

}  // namespace sky::game
