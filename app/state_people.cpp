// The report's "people": the city's AI characters.
//   alive         by kind ("Runner": 40, ...), the characters alive now
//   dead          by kind, the deaths since the population was made
//   corpses       dead bodies still lying (gone 5 s after death)
//   fleeing, fighting, pursuing, shooting
//                 how many alive are running in panic or away from a blow, have their
//                 fists up at the player, go after the player, fire at the player
//   spawned       the spawner's live count (currentHumans), beside
//   spawned_real  the spawned people actually alive (counted once each), and
//   maxHumans     the spawner's limit
//   within_60m    alive within 60 m of the player
//   zones         every guards' zone: name, guards (listed), woken (0 or 1)
#include <array>

#include <nlohmann/json.hpp>

#include "app/state_sections.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/world/ai_character_control.h"
#include "game/world/ai_contoller.h"
#include "game/world/enemy_activater.h"
#include "game/world/destroy_scene_object.h"

namespace sky::app {

namespace {
constexpr float kNearPlayer = 60.0f;  // m
}

void WritePeopleState(nlohmann::json& state, const StateSources& from) {
  using game::AICharacterControl;
  std::array<int, game::kCharacterActionCount> alive{};
  int fleeing = 0, fighting = 0, pursuing = 0, shooting = 0, near = 0;
  const game::AIContoller* manager = game::AIContoller::manager;
  const GameObject* player = manager ? manager->player.get() : nullptr;
  for (const AICharacterControl* c : from.scene.FindObjectsOfType<AICharacterControl>()) {
    if (c->dead() || c->destroyed()) continue;
    alive[static_cast<size_t>(c->charaterAction)] += 1;
    fleeing += c->fleeing() ? 1 : 0;
    fighting += c->fighting() ? 1 : 0;
    pursuing += c->pursuing() ? 1 : 0;
    shooting += c->shooting() ? 1 : 0;
    if (player && Distance(player->transform().position(), c->transform().position()) <= kNearPlayer) ++near;
  }
  int spawnedReal = 0, corpses = 0;
  for (const game::DestroySceneObject* p : from.scene.FindObjectsOfType<game::DestroySceneObject>())
    if (p->human && !p->countedOff()) ++spawnedReal;
  for (const GameObject* o : from.scene.FindGameObjectsWithTag("Human"))
    if (o->pendingDestroy() || !o->GetComponent<AICharacterControl>()) ++corpses;
  nlohmann::json aliveByKind = nlohmann::json::object(), deadByKind = nlohmann::json::object();
  const auto& deaths = AICharacterControl::deathsByKind();
  for (int k = 0; k < game::kCharacterActionCount; ++k) {
    const std::string name(game::CharacterActionName(static_cast<game::CharacterAction>(k)));
    aliveByKind[name] = alive[static_cast<size_t>(k)];
    deadByKind[name] = deaths[static_cast<size_t>(k)];
  }
  nlohmann::json zones = nlohmann::json::array();
  for (const game::EnemyActivater* z : from.scene.FindObjectsOfType<game::EnemyActivater>())
    zones.push_back({{"name", z->gameObject().name()},
                     {"guards", z->nearObjController.size()},
                     {"woken", z->wakings()}});
  state["people"] = {{"alive", aliveByKind},
                     {"dead", deadByKind},
                     {"corpses", corpses},
                     {"fleeing", fleeing},
                     {"fighting", fighting},
                     {"pursuing", pursuing},
                     {"shooting", shooting},
                     {"spawned", manager ? manager->currentHumans : 0},
                     {"spawned_real", spawnedReal},
                     {"maxHumans", manager ? manager->maxHumans : 0},
                     {"within_60m", near},
                     {"zones", zones}};
}

}  // namespace sky::app
