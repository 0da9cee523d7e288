#include "game/screens/game_ui.h"

#include "engine/scene/scene.h"
#include "game/core/sound_manger.h"

namespace sky::game {

void GameUI::Start() {
  if (auto* sound = scene().FindObjectOfType<SoundManger>()) sound->GamePlay();
}

}  // namespace sky::game
