#include "game/core/application_manager.h"

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace sky::game {

void ApplicationManager::Quit() {
  log::Info("ApplicationManager: quit");
  Application::Quit();
}

}  // namespace sky::game
