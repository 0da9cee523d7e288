#include "content/scenes/city_people.h"


#include <cmath>
#include <string>
#include <vector>

#include "content/city/city_layers.h"
#include "content/city/city_navigation.h"
#include "content/city/city_plan.h"
#include "content/scenes/people_templates.h"
#include "engine/core/log.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "game/world/ai_character_control.h"
#include "game/world/ai_contoller.h"
#include "game/world/create_ai.h"
#include "game/world/destroy_scene_object.h"
#include "game/world/enemy_activater.h"
#include "game/world/near_object_controller.h"

namespace sky::content {

namespace {

constexpr float kSpawnRound = 0.25f;  // s between the spawner's rounds
constexpr float kAreaSpacing = 100;   // m between street areas' centres
constexpr float kAreaRadius = 75;     // m: reaches the corners of its square
constexpr float kZoneRadius = 14;     // m of a guards' zone
constexpr float kGuardRing = 4;       // m from the zone's centre the guards stand
// Missions whose targets are guarded by gunmen.
constexpr int kGuardedMissions[] = {2, 4, 6, 8};

// The walkable point nearest `p` (the point itself when the mesh has none near).
Vec3 OnFoot(Vec3 p) {
  if (auto hit = NavSystem::SamplePosition(p, 6, kAllAreas)) return hit->position;
  return p;
}

void PlaceAreas(Scene& scene, const city::CityPlan& plan) {
  GameObject& root = scene.CreateObject("StreetAreas");
  const city::Rect b = plan.cityBounds;
  int n = 0;
  for (float x = b.x0 + kAreaSpacing * 0.5f; x < b.x1; x += kAreaSpacing)
    for (float z = b.z0 + kAreaSpacing * 0.5f; z < b.z1; z += kAreaSpacing) {
      GameObject& area = scene.CreateObject("StreetArea" + std::to_string(n++), &root.transform());
      area.transform().setPosition({x, plan.groundY(), z});
      area.AddComponent<game::NearObjectController>().radius = kAreaRadius;
    }
}

game::AICharacterControl* PlaceGuard(Scene& scene, const Template* kind, Vec3 at, Vec3 facing, Transform* parent) {
  if (!kind) return nullptr;
  const Vec3 to{facing.x - at.x, 0, facing.z - at.z};
  GameObject& guard = scene.Spawn(*kind, OnFoot(at), Quat::LookRotation(to), parent);
  // Placed for good: never taken away, never knocked down by cars, never counted.
  auto& stay = guard.AddComponent<game::DestroySceneObject>();
  stay.isStaticMan = true;
  stay.myRoot = &guard;
  return guard.GetComponent<game::AICharacterControl>();
}

// A zone of `radius` at `centre` waking `count` guards of `kind` standing round it, facing out.
game::EnemyActivater& PlaceZone(Scene& scene, const std::string& name, Vec3 centre, const Template* kind, int count,
                                Transform& parent) {
  GameObject& zone = scene.CreateObject(name, &parent);
  zone.setLayer(city::kTriggerLayer);
  zone.transform().setPosition(centre);
  auto& volume = zone.AddComponent<SphereCollider>();
  volume.setIsTrigger(true);
  volume.setRadius(kZoneRadius);
  auto& activater = zone.AddComponent<game::EnemyActivater>();
  for (int i = 0; i < count; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    const Vec3 at = centre + Vec3{std::sin(a), 0, std::cos(a)} * kGuardRing;
    if (auto* guard = PlaceGuard(scene, kind, at, at * 2.0f - centre, nullptr)) activater.nearObjController.emplace_back(guard);
  }
  return activater;
}

void PlaceGuards(Scene& scene, const city::CityPlan& plan, const PeopleTemplates& people) {
  GameObject& root = scene.CreateObject("GuardZones");
  if (const city::PlacePoint* yard = plan.FindPlace("PoliceStationYard")) {
    game::EnemyActivater& zone =
        PlaceZone(scene, "PoliceStationZone", yard->position, people.Find("PoliceGuard"), 3, root.transform());
    // The station's officers stand in the yard once the zone has been up 2 s.
    GameObject& group = scene.CreateObject("PoliceStationOfficers", &root.transform());
    group.SetActive(false);
    for (int i = 0; i < 2; ++i) {
      const Vec3 at = yard->position + Vec3{i == 0 ? -6.0f : 6.0f, 0, 2};
      PlaceGuard(scene, people.Find("Police"), at, yard->position, &group.transform());
    }
    zone.PoliceParent = &group;
  }
  for (const city::MissionStart& m : plan.missions)
    for (int guarded : kGuardedMissions)
      if (m.mission == guarded)
        PlaceZone(scene, "MissionZone" + std::to_string(m.mission), m.target, people.Find("Gunman"), 2,
                  root.transform());
}

}  // namespace

void PlaceCityPeople(Scene& scene, const city::CityPlan& plan, game::AIContoller& manager, game::CreateAI& spawner) {
  // People walk the navigation mesh; a scene run without navigation has nobody in it.
  if (!NavSystem::active()) {
    log::Info("no navigation in this scene: the city has no people");
    return;
  }
  const PeopleTemplates people = RegisterPeopleTemplates();
  manager.humanTemplates = people.spawnList;
  manager.maxHumans = kMaxHumans;
  // The people have a spawner of their own: a person every quarter second keeps the crowd
  // up round a player walking through town, while the traffic keeps its own rounds (a car
  // round more often would put cars on the streets sooner and change the whole traffic).
  spawner.createHumans = false;
  auto& crowd = scene.CreateObject("PeopleSpawner", spawner.transform().parent()).AddComponent<game::CreateAI>();
  crowd.createVehicles = false;
  crowd.startCrowd = kStartCrowd;
  // Put out on the ground they walk, never in the traffic's lanes.
  crowd.humanAreas = kWalkableMask | AreaMask(city::kCrossingArea);
  crowd.InstantiateTime = kSpawnRound;
  PlaceAreas(scene, plan);
  PlaceGuards(scene, plan, people);
}

}  // namespace sky::content
