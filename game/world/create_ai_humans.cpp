// The spawner's people: one person per round on the navigation mesh round the player.
#include <algorithm>
#include <limits>
#include <optional>

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/world/people_random.h"
#include "game/base/global_constant.h"
#include "game/world/ai_character_control.h"
#include "game/world/create_ai.h"
#include "game/world/near_object_controller.h"
#include "game/world/destroy_scene_object.h"

namespace sky::game {

namespace {

// Tries for a spawn point the camera does not see; a crowded view takes the last try.
constexpr int kSpawnTries = 4;
// The template index only the eighth challenge level uses.
constexpr int kLevelEightTemplate = 9;
constexpr int kLevelEight = 8;

// Room to stand: nothing solid (a parked car, a wall, a kiosk) where the body would be.
bool Clear(Vec3 feet) {
  return Physics::OverlapSphere(feet + Vec3{0, 1.0f, 0}, 0.55f).empty();
}

bool InView(Vec3 feet) {
  const Camera* cam = Camera::main();
  return cam && cam->IsVisible(Aabb::FromCentreExtents(feet + Vec3{0, 0.9f, 0}, {0.4f, 0.9f, 0.4f}));
}

// The street area nearest `at` whose radius reaches it, or null.
NearObjectController* AreaAt(Scene& scene, Vec3 at) {
  NearObjectController* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (NearObjectController* area : scene.FindObjectsOfType<NearObjectController>()) {
    const float d = Distance(area->transform().position(), at);
    if (d <= area->radius && d < bestDistance) {
      best = area;
      bestDistance = d;
    }
  }
  return best;
}

// How far ahead a moving player's spawn circle leads it: its motion over this long, at most
// the farthest distance, so people still appear round it.
constexpr float kLeadSeconds = 5;
constexpr float kMaxLead = 35;  // m
constexpr float kVelocitySmoothing = 2;  // per second

}  // namespace

Vec3 CreateAI::HumanCentre(Vec3 player) {
  const float dt = Time::deltaTime();
  if (seenPlayer_ && dt > 0) {
    const Vec3 now = (player - lastPlayer_) / dt;
    // A jump (a warp, a respawn) is no motion.
    if (now.magnitude() < 60) playerVelocity_ = Lerp(playerVelocity_, now, Clamp01(kVelocitySmoothing * dt));
  }
  seenPlayer_ = true;
  lastPlayer_ = player;
  Vec3 lead{playerVelocity_.x * kLeadSeconds, 0, playerVelocity_.z * kLeadSeconds};
  if (lead.magnitude() > kMaxLead) lead = lead.normalized() * kMaxLead;
  return player + lead;
}

void CreateAI::HumanRound(Vec3 centre) {
  const AIContoller* m = AICScript.get();
  if (!createHumans || !m || m->humanTemplates.empty()) return;
  if (humanTimer > 0) {
    humanTimer = MoveTowards(humanTimer, 0, Time::deltaTime());
    return;
  }
  RecycleHumans(centre);
  if (!crowdPlaced_ && m->player) {
    crowdPlaced_ = true;
    for (int i = 0; i < startCrowd; ++i) {
      const Template* person = m->humanTemplates[static_cast<size_t>(PeopleRandom().Range(0, static_cast<int>(m->humanTemplates.size())))];
      if (person) CeateAIHuman(*person, centre);
    }
  }
  IndexHuman = PeopleRandom().Range(0, static_cast<int>(m->humanTemplates.size()));
  if (IndexHuman == kLevelEightTemplate && GlobalConstant::currentLevel != kLevelEight) IndexHuman = 0;
  if (const Template* person = m->humanTemplates[static_cast<size_t>(IndexHuman)]) CeateAIHuman(*person, centre);
  humanTimer = InstantiateTime;
}

GameObject* CreateAI::CeateAIHuman(const Template& person, Vec3 centre) {
  AIContoller* m = AICScript.get();
  if (!m) return nullptr;
  std::optional<Vec3> spot;
  for (int i = 0; i < kSpawnTries && !spot; ++i) {
    const Vec3 point = centre + PeopleRandom().InsideUnitSphere() * kHumanSpawnRadius;
    auto hit = NavSystem::SamplePosition(point, kHumanSampleRadius, humanAreas);
    if (hit && Clear(hit->position) && (!InView(hit->position) || i + 1 == kSpawnTries)) spot = hit->position;
  }
  if (!spot || m->currentHumans >= m->maxHumans) return nullptr;
  m->currentHumans += 1;
  GameObject& copy = scene().Spawn(person, *spot, Quat::identity());
  auto& despawn = copy.AddComponent<DestroySceneObject>();
  despawn.human = true;
  despawn.myRoot = &copy;
  AiHumanCreated = &copy;
  if (AICharacterControl* ai = copy.GetComponent<AICharacterControl>())
    if (NearObjectController* area = AreaAt(scene(), *spot)) area->nearObjects.emplace_back(ai);
  return &copy;
}

void CreateAI::RecycleHumans(Vec3 centre) {
  for (DestroySceneObject* person : scene().FindObjectsOfType<DestroySceneObject>()) {
    if (!person->human || person->countedOff() || person->isStaticMan) continue;
    const Vec3 at = person->transform().position();
    if (Distance(at, centre) <= humanRecycleDistance || InView(at)) continue;
    person->CountOff();
    scene().Destroy(person->myRoot ? *person->myRoot : person->gameObject());
  }
}

}  // namespace sky::game
