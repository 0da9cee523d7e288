#include "game/screens/game_ui.h"

#include "engine/scene/scene.h"
#include "game/base/data.h"
#include "game/base/global_constant.h"
#include "game/core/sound_manger.h"

namespace sky::game {

void GameUI::Start() {
  // The guns' ammunition of the last play (the rest of the HUD's start comes with the HUD).
  GlobalConstant::ammoCount = Data::Instance().getAmmo();
  GlobalConstant::luncerAmo = Data::Instance().getLuncherAmmo();
  if (auto* sound = scene().FindObjectOfType<SoundManger>()) sound->GamePlay();
}

}  // namespace sky::game
