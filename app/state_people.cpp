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
//   inside_buildings, below_ground, in_cars
//                 alive people standing inside a closed building's footprint, more than 0.5 m
//                 below the city's surface, or with their middle inside a car's shape
//                 (all 0 when people keep to where people can be)
//   on_road, on_crossings
//                 alive people on a carriageway, and of them on a pedestrian crossing
//   list          each alive person: kind, position [x, y, z], doing ("walking",
//                 "fleeing", "fighting", "pursuing", "shooting")
#include <array>

#include <nlohmann/json.hpp>

#include "app/state_sections.h"
#include "content/city/city_info.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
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
constexpr float kBelowGround = 0.5f;  // m under the surface that counts as fallen through
constexpr float kMiddle = 0.9f;       // m above the feet

bool InsideCar(Vec3 feet) {
  for (const Collider* c : Physics::OverlapSphere(feet + Vec3{0, kMiddle, 0}, 0.05f)) {
    const Rigidbody* body = c->attachedRigidbody();
    if (c->gameObject().CompareTag("Vehicle") || (body && body->gameObject().CompareTag("Vehicle"))) return true;
  }
  return false;
}

// Inside a building nobody walks into (the gym's and the club's halls are walked).
bool InsideSolidBuilding(const content::city::CityPlan& plan, Vec3 p) {
  for (const auto& b : plan.buildings)
    if (b.footprint.Contains(p.x, p.z)) return true;
  for (const auto& s : plan.specials)
    if (!s.hollow && s.footprint.Contains(p.x, p.z)) return true;
  return false;
}

const char* Doing(const game::AICharacterControl& c) {
  if (c.shooting()) return "shooting";
  if (c.fighting()) return "fighting";
  if (c.pursuing()) return "pursuing";
  if (c.fleeing()) return "fleeing";
  return "walking";
}

}  // namespace

void WritePeopleState(nlohmann::json& state, const StateSources& from) {
  using game::AICharacterControl;
  std::array<int, game::kCharacterActionCount> alive{};
  int fleeing = 0, fighting = 0, pursuing = 0, shooting = 0, near = 0;
  int insideBuildings = 0, belowGround = 0, inCars = 0, onRoad = 0, onCrossings = 0;
  const content::city::CityInfo* city = content::city::CityInfo::Current();
  const content::city::CityPlan* plan = city && city->plan ? city->plan.get() : nullptr;
  nlohmann::json list = nlohmann::json::array();
  const game::AIContoller* manager = game::AIContoller::manager;
  const GameObject* player = manager ? manager->player.get() : nullptr;
  for (const AICharacterControl* c : from.scene.FindObjectsOfType<AICharacterControl>()) {
    if (c->dead() || c->destroyed()) continue;
    alive[static_cast<size_t>(c->charaterAction)] += 1;
    fleeing += c->fleeing() ? 1 : 0;
    fighting += c->fighting() ? 1 : 0;
    pursuing += c->pursuing() ? 1 : 0;
    shooting += c->shooting() ? 1 : 0;
    const Vec3 p = c->transform().position();
    if (player && Distance(player->transform().position(), p) <= kNearPlayer) ++near;
    inCars += InsideCar(p) ? 1 : 0;
    if (plan) {
      insideBuildings += InsideSolidBuilding(*plan, p) ? 1 : 0;
      belowGround += p.y < plan->SurfaceHeightAt(p.x, p.z) - kBelowGround ? 1 : 0;
      if (plan->OnRoad(p.x, p.z)) {
        ++onRoad;
        for (const content::city::Rect& r : plan->crossings)
          if (p.x >= r.x0 && p.x <= r.x1 && p.z >= r.z0 && p.z <= r.z1) {
            ++onCrossings;
            break;
          }
      }
    }
    list.push_back({{"kind", std::string(game::CharacterActionName(c->charaterAction))},
                    {"position", {p.x, p.y, p.z}},
                    {"doing", Doing(*c)}});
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
                     {"zones", zones},
                     {"inside_buildings", insideBuildings},
                     {"below_ground", belowGround},
                     {"in_cars", inCars},
                     {"on_road", onRoad},
                     {"on_crossings", onCrossings},
                     {"list", list}};
}

}  // namespace sky::app
