#include "game/player/bullet_hitter_controller.h"

#include "engine/scene/scene.h"
#include "game/base/global_constant.h"
#include "game/base/status_in_game.h"

namespace sky::game {

void BulletHitterController::Start() {
  if (!statusInGame) statusInGame = GetComponent<StatusInGame>();
}

void BulletHitterController::Update() {
  const StatusInGame* status = statusInGame.get();
  // A target that went another way this frame (a blast) is not counted again.
  if (!status || status->hp > 0 || isRun || gameObject().pendingDestroy()) return;
  isRun = true;
  if (explosion) scene().Spawn(*explosion, transform().position(), Quat{});
  scene().Destroy(gameObject());
  GlobalConstant::totalKill += 1;
}

}  // namespace sky::game
