// The player on foot never sticks: in the real gameplay scene (the city of seed 1, its
// physics, the player character with its input), holding W walks the player away from
// every mission's start and from points sampled over every kind of ground: roads,
// pavements, courtyards, parks and paths, plazas, car parks, the promenade, the pier, pool
// decks and the grass at the city's edge; and it steps round a pole it meets off-centre.
// The player is put on each point by moving its body there, so one scene serves every walk. The traffic and the people are switched off:
// a car driving past is not what is tested here.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "content/city/city_builder.h"
#include "content/city/city_info.h"
#include "content/city/city_layers.h"
#include "content/city/city_plan.h"
#include "content/scenes/scenes.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/motor/third_person_character.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "game/world/traffic_light1.h"
#include "tests/support/log_guard.h"
#include "engine/time/time.h"
#include "game/core/game_controller.h"
#include "game/base/global_constant.h"

namespace sky::content::city {
namespace {

// One frame per physics step keeps the walks exact and cheap.
constexpr double kFrame = Time::kPhysicsStep;
constexpr float kHoldSeconds = 1.2f;
// Running at 4 m/s, the walk covers about 4.5 m once it has turned to the camera's view;
// a player that stuck moves a few centimetres at most.
constexpr float kSaneWalk = 1.5f;
// A stopped player whose capsule (0.3 m round) is this close to something solid ahead
// stands against it, metres from its centre.
constexpr float kTouching = 0.6f;
// What stops a walking player: walls, props, vehicles.
constexpr LayerMask kObstacles = kLineOfSightMask | layers::Mask(layers::kDefault);

// Points per kind of ground; the sanitizer build, some twenty times slower, walks fewer (see the
// test's CMakeLists.txt) over the same kinds of ground.
#ifndef SKYLINE_WALK_SAMPLES
#define SKYLINE_WALK_SAMPLES 28
#endif
constexpr int kSamplesPerKind = SKYLINE_WALK_SAMPLES;

// A fixed, self-contained sequence of points (the game's own Random stays untouched).
class Draw {
 public:
  explicit Draw(uint32_t seed) : bits_(seed) {}
  float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(bits_() / 4294967296.0); }

 private:
  std::mt19937 bits_;
};

struct GroundSamples {
  std::string slab;         // the name of the ground object the point stands on
  std::vector<Rect> areas;  // where to draw points from
};

class WalkEverywhere : public ::testing::Test {
 protected:
  // This world has physics and input but no UI system, so nothing flushes the HUD's
  // overlay requests; the overlay says so once, and that is not what these walks test.
  static void SetUpTestSuite() {
    RegisterScenes();
    SetCitySeed(1);
    Time::Reset();
    Input::Reset();
    PreferenceStore::Instance().DeleteAll();
    game::GlobalConstant::ResetToInitialValues();
    world_ = new World;
    world_->scene.AddSystem(&world_->input);
    world_->scene.AddSystem(&world_->physics);
    world_->loaded = world_->scene.LoadNow("GamePlay");
    world_->scene.Frame(kFrame);  // the play start spawns the player
    if (auto* c = game::GameController::Instance) {
      if (GameObject* ai = c->AIControl.get()) ai->SetActive(false);
    }
  }
  static void TearDownTestSuite() {
    Input::Reset();
    world_->scene.Clear();
    world_->scene.RemoveSystem(&world_->physics);
    world_->scene.RemoveSystem(&world_->input);
    delete world_;
    world_ = nullptr;
    PreferenceStore::Instance().DeleteAll();
    Time::Reset();
  }

  void SetUp() override {
    sky::test::AllowLog(LogLevel::Warning, "overlay: too many draw requests in one frame");
    ASSERT_TRUE(world_->loaded);
    game::GameController* c = game::GameController::Instance;
    ASSERT_NE(c, nullptr);
    player = c->plyr.get();
    ASSERT_NE(player, nullptr);
    motor = player->GetComponent<ThirdPersonCharacter>();
    body = player->GetComponent<Rigidbody>();
    ASSERT_NE(motor, nullptr);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(CityInfo::Current(), nullptr);
    plan = CityInfo::Current()->plan.get();
  }
  void TearDown() override { Input::SetKey(KeyCode::W, false); }

  static void Frames(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world_->scene.Frame(kFrame);
  }

  // Puts the player standing at `at` facing `yaw`, still.
  void PlaceAt(Vec3 at, float yaw) {
    Input::SetKey(KeyCode::W, false);
    player->transform().setPosition(at);
    player->transform().setRotation(Quat::Euler(0, yaw, 0));
    body->setVelocity({});
    Physics::SyncTransforms();
  }

  struct Walked {
    float distance = 0;  // metres, level
    bool grounded = false;
    bool blocked = false;  // it stopped against something solid right ahead
  };

  // Holds W, then lets go and waits (up to two seconds) for a player that walked off an
  // edge to come down.
  Walked HoldForward() {
    const Vec3 start = player->transform().position();
    Input::SetKey(KeyCode::W, true);
    Frames(kHoldSeconds);
    Input::SetKey(KeyCode::W, false);
    Walked w;
    const Vec3 end = player->transform().position();
    w.distance = Vec2{end.x - start.x, end.z - start.z}.magnitude();
    for (int i = 0; i < 100 && !motor->isGrounded(); ++i) Frames(static_cast<float>(kFrame));
    w.grounded = motor->isGrounded();
    if (w.distance < kSaneWalk) {
      // It walked up to a wall, a post or a ledge too high to step on and stopped there:
      // that is right. Looked for just ahead of the capsule, low and high.
      Vec3 ahead = player->transform().forward();
      ahead.y = 0;
      ahead = ahead.normalized();
      for (float up : {0.15f, 0.5f, 1.3f}) {
        auto hit = Physics::Raycast(end + Vec3{0, up, 0}, ahead, kTouching, kObstacles);
        w.blocked = w.blocked || (hit && !hit->collider->isTrigger());
      }
    }
    return w;
  }

  // The top of the ground at (x, z) when the first thing a ray from high above meets is
  // the slab named `slab` and a standing person fits there.
  std::optional<Vec3> StandingPlace(float x, float z, const std::string& slab) const {
    auto hit = Physics::Raycast({x, plan->groundY() + 80, z}, Vec3::down(), 200, kObstacles);
    if (!hit || hit->gameObject->name() != slab || hit->normal.y < 0.9f) return std::nullopt;
    const Vec3 feet = hit->point;
    for (float up : {0.45f, 1.0f, 1.45f})
      for (Collider* c : Physics::OverlapSphere(feet + Vec3{0, up, 0}, 0.4f, kObstacles))
        if (!c->isTrigger() && &c->gameObject() != player) return std::nullopt;
    return feet;
  }

  std::vector<GroundSamples> KindsOfGround() const {
    std::vector<GroundSamples> kinds;
    const GridSpec& grid = plan->layout.grid;
    const float half = grid.carriageway * 0.5f;
    kinds.push_back({"Roads",
                     {{grid.streetX(0) - half, grid.streetZ(0) - half, grid.streetX(grid.columns) + half,
                       grid.streetZ(grid.rows) + half}}});
    for (GroundKind k : {GroundKind::Sidewalk, GroundKind::Courtyard, GroundKind::Park, GroundKind::Path,
                         GroundKind::Plaza, GroundKind::Parking, GroundKind::Promenade, GroundKind::Pier,
                         GroundKind::PoolDeck}) {
      GroundSamples s{std::string("Ground_") + GroundKindName(k), {}};
      for (const GroundPiece& p : plan->ground)
        if (p.kind == k) s.areas.push_back(p.rect);
      if (!s.areas.empty()) kinds.push_back(s);
    }
    // The city's edge: the last few metres of land on each side.
    const Rect& land = plan->landBounds;
    constexpr float kEdge = 4.0f;
    kinds.push_back({"Grass",
                     {{land.x0, land.z0, land.x0 + kEdge, land.z1},
                      {land.x1 - kEdge, land.z0, land.x1, land.z1},
                      {land.x0, land.z0, land.x1, land.z0 + kEdge},
                      {land.x0, land.z1 - kEdge, land.x1, land.z1}}});
    return kinds;
  }

  struct World {
    InputSystem input;
    PhysicsSystem physics;
    Scene scene;
    bool loaded = false;
  };
  static inline World* world_ = nullptr;

  GameObject* player = nullptr;
  ThirdPersonCharacter* motor = nullptr;
  Rigidbody* body = nullptr;
  const CityPlan* plan = nullptr;
};

TEST_F(WalkEverywhere, FromEveryMissionStart) {
  game::GameController& c = *game::GameController::Instance;
  ASSERT_EQ(c.PlayerSpawnPoints.size(), 11u);
  for (size_t mission = 0; mission < c.PlayerSpawnPoints.size(); ++mission) {
    SCOPED_TRACE(testing::Message() << "mission " << mission);
    const Vec3 spawn = c.PlayerSpawnPoints[mission]->transform().position();
    PlaceAt(spawn, c.playerRotation);
    Frames(0.3f);  // the spawn's settle
    const Walked w = HoldForward();
    EXPECT_TRUE(w.grounded);
    EXPECT_TRUE(w.distance >= kSaneWalk || w.blocked)
        << "stuck at " << spawn.x << ", " << spawn.y << ", " << spawn.z << " (walked " << w.distance << " m)";
  }
}

TEST_F(WalkEverywhere, FromPointsOverEveryKindOfGround) {
  Draw random(20261224);
  int walks = 0, blocked = 0;
  for (const GroundSamples& kind : KindsOfGround()) {
    SCOPED_TRACE(kind.slab);
    float totalArea = 0;
    for (const Rect& r : kind.areas) totalArea += r.width() * r.depth();
    int found = 0;
    for (int attempt = 0; attempt < kSamplesPerKind * 40 && found < kSamplesPerKind; ++attempt) {
      // An area drawn by its share of the ground, then a point in it.
      float pick = random.Range(0.0f, totalArea);
      const Rect* area = &kind.areas.back();
      for (const Rect& r : kind.areas) {
        if (pick < r.width() * r.depth()) {
          area = &r;
          break;
        }
        pick -= r.width() * r.depth();
      }
      const float x = random.Range(area->x0, area->x1), z = random.Range(area->z0, area->z1);
      auto feet = StandingPlace(x, z, kind.slab);
      if (!feet) continue;
      ++found;
      PlaceAt(*feet, random.Range(0.0f, 360.0f));
      Frames(0.1f);
      const Walked w = HoldForward();
      ++walks;
      blocked += w.blocked;
      // Off the pool deck into the water the player swims, held at the surface.
      EXPECT_TRUE(w.grounded || game::GlobalConstant::isSwmming)
          << "at " << feet->x << ", " << feet->y << ", " << feet->z;
      EXPECT_TRUE(w.distance >= kSaneWalk || w.blocked)
          << "stuck at " << feet->x << ", " << feet->y << ", " << feet->z << " (walked " << w.distance << " m)";
    }
    EXPECT_EQ(found, kSamplesPerKind) << "too few places to stand found";
  }
  // Most walks are in the open; a run where nearly all of them met a wall proves nothing.
  EXPECT_LT(blocked * 5, walks);
}

// Walking at a traffic-light pole a few centimetres off its axis, the player steps round it
// and walks on instead of stopping dead against it.
TEST_F(WalkEverywhere, RoundATrafficLightPoleMetOffCentre) {
  // W walks along the camera's level view: which way that is, a first walk from the first
  // mission's start shows.
  game::GameController& c = *game::GameController::Instance;
  PlaceAt(c.PlayerSpawnPoints.at(0)->transform().position(), c.playerRotation);
  Frames(0.3f);
  HoldForward();
  Vec3 ahead = player->transform().forward();
  ahead.y = 0;
  ahead = ahead.normalized();
  const Vec3 side = Cross(Vec3::up(), ahead);
  int tried = 0;
  for (const game::TrafficLight1* light : world_->scene.FindObjectsOfType<game::TrafficLight1>()) {
    if (tried == 4) break;
    const Vec3 pole = light->gameObject().transform().position();
    const float offset = tried % 2 == 0 ? 0.05f : -0.06f;
    const Vec3 start = pole - ahead * 2.5f + side * offset;
    // Only the pole in the way: open ground from the start to 3 m past it, a metre wide.
    bool clear = true;
    for (float across : {-0.6f, 0.6f})
      for (float up : {0.3f, 1.2f})
        clear = clear && !Physics::Raycast(start + side * across + Vec3{0, up, 0}, ahead, 5.5f, kObstacles);
    auto floor = Physics::Raycast(start + Vec3{0, 1, 0}, Vec3::down(), 1.5f, kObstacles);
    auto beyond = Physics::Raycast(pole + ahead * 3 + Vec3{0, 1, 0}, Vec3::down(), 1.5f, kObstacles);
    if (!clear || !floor || !beyond || std::fabs(floor->point.y - beyond->point.y) > 0.05f) continue;
    ++tried;
    SCOPED_TRACE(testing::Message() << "pole at " << pole.x << ", " << pole.z << ", met " << offset << " m off");
    PlaceAt(floor->point, std::atan2(ahead.x, ahead.z) * kRad2Deg);
    Frames(0.1f);
    const Walked w = HoldForward();
    const Vec3 end = player->transform().position();
    EXPECT_GT(Dot(end - pole, ahead), 1.0f) << "walked past the pole";
    EXPECT_LT(std::fabs(Dot(end - start, side)), 1.0f) << "round it, not far off the line";
    EXPECT_TRUE(w.grounded);
  }
  EXPECT_EQ(tried, 4) << "too few traffic lights with open ground round them";
}

}  // namespace
}  // namespace sky::content::city
