#include "game/core/game_controller.h"

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/math/quat.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "game/base/data.h"
#include "game/base/global_constant.h"
#include "game/core/arrow_manager.h"
#include "game/world/ai_contoller.h"

namespace sky::game {

GameController* GameController::Instance = nullptr;

namespace {

void Show(const Ref<GameObject>& object) {
  if (object) object->SetActive(true);
}

// A stored index outside its table (a damaged store, a character that no longer exists,
// a mission counter that ran past the last mission) is never read past: it falls back
// to `fallback`, with a warning.
size_t IndexOr(int index, size_t count, size_t fallback, const char* what) {
  if (index >= 0 && static_cast<size_t>(index) < count) return static_cast<size_t>(index);
  log::Warning(std::string("GameController: ") + what + " " + std::to_string(index) + " is out of range, using " +
               std::to_string(fallback));
  return fallback;
}

// The first object named `name` at or below `t`, depth first, or null.
GameObject* FindBelow(Transform& t, std::string_view name) {
  if (t.gameObject().name() == name) return &t.gameObject();
  for (Transform* child : t.children()) {
    if (GameObject* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

// Past the last mission the play goes on from the last mission's start.
size_t MissionIndex(int mission, size_t count) { return IndexOr(mission, count, mission < 0 ? 0 : count - 1, "mission"); }

}  // namespace

void GameController::OnCreate() { Instance = this; }

void GameController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameController::Start() {
  GlobalConstant::isHeliPowerShifting = false;
  GlobalConstant::isguide = false;
  Show(Canvas);
  Show(AIControl);
  Show(firstPoint);
  const int character = Data::Instance().GetPlayer();
  const int mission = PreferenceStore::Instance().GetInt("mission", 0);
  SpawnPlayer(character, mission);
  // Last, so that the cameras find the player when they start.
  Show(camera);
}

void GameController::SpawnPlayer(int characterIndex, int mission) {
  if (Players.empty()) {
    log::Error("GameController: no player templates, no player is spawned");
    return;
  }
  const Template* character = Players[IndexOr(characterIndex, Players.size(), 0, "character")];
  if (!character) {
    log::Error("GameController: player template " + std::to_string(characterIndex) + " is missing");
    return;
  }

  Vec3 position = transform().position();
  float heading = playerRotation;
  if (startOverride) {
    position = startOverride->position;
    heading = startOverride->yaw;
  } else if (PlayerSpawnPoints.empty()) {
    log::Warning("GameController: no spawn points, the player starts at the controller");
  } else if (GameObject* point = PlayerSpawnPoints[MissionIndex(mission, PlayerSpawnPoints.size())].get()) {
    position = point->transform().position();
  } else {
    log::Warning("GameController: spawn point " + std::to_string(mission) + " is missing");
  }

  GameObject& player = scene().Spawn(*character, position, Quat::Euler(0, heading, 0));
  plyr = &player;
  if (AIContoller* manager = AIContoller::manager) {
    manager->player = &player;
    // The gun holder in the character's hand, which the vehicles hide and show again.
    manager->PlayerGuns = FindBelow(player.transform(), kGunHolderName);
  }

  if (target.empty()) return;
  ArrowManager* arrow = player.GetComponentInChildren<ArrowManager>(true);
  if (!arrow) return;
  arrow->target = target[MissionIndex(mission, target.size())];
}

}  // namespace sky::game
