/*
 * Hands the quit request straight to the engine, keeping no state.
 */
#include "game/core/application_manager.h"

#include "engine/core/application.h"

namespace sky::game {

void ApplicationManager::Quit() {
  Application::Quit();
}

}  // namespace sky::game
