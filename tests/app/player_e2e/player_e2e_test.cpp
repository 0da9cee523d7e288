// The player on foot in the real game, driven by input scripts and read from the state
// report: walking along the camera's view, jumping and landing, sprinting, the punch
// window, the camera kept in front of a wall, and runs that repeat exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "content/city/city_builder.h"
#include "content/city/city_layers.h"
#include "content/scenes/scenes.h"
#include "engine/math/mathf.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/core/game_controller.h"
#include "run_binary.h"

namespace sky::test {
namespace {

constexpr uint64_t kSeed = 1;

// Plays the gameplay scene headless for `seconds` with the input script and returns the
// state report (null when the run failed).
nlohmann::json Play(const std::string& script, double seconds, uint64_t seed = kSeed, int mission = 0) {
  TempDir dir;
  WriteFile(dir.File("input.txt"), script);
  if (mission != 0) {
    RunResult set = RunSkyline({"prefs", "set", "mission", "int", std::to_string(mission), "--data-dir", dir.path()});
    EXPECT_EQ(set.exitCode, 0) << set.err;
  }
  std::ostringstream time;
  time << seconds;
  RunResult run = RunSkyline({"--headless", "--scene", "GamePlay", "--seed", std::to_string(seed), "--seconds",
                              time.str(), "--input", dir.File("input.txt"), "--data-dir", dir.path(), "--state",
                              dir.File("state.json")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  if (run.exitCode != 0) return nullptr;
  return ReadJson(dir.File("state.json"));
}

Vec3 V(const nlohmann::json& a) {
  if (!a.is_array() || a.size() != 3) return {};
  return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}
Vec3 PlayerAt(const nlohmann::json& s) { return V(s["player"]["position"]); }
Vec3 Flat(Vec3 v) { return Vec3{v.x, 0, v.z}.normalized(); }
bool Flag(const nlohmann::json& s, const char* field) { return s["GlobalConstant"][field].get<bool>(); }

// Metres walked from `from` to `to` along the camera's level view, and across it.
struct Walk {
  float along = 0, across = 0;
};
Walk WalkedAlongView(const nlohmann::json& from, const nlohmann::json& to) {
  const Vec3 view = Flat(V(to["camera"]["forward"]));
  const Vec3 moved = PlayerAt(to) - PlayerAt(from);
  const Vec3 flat{moved.x, 0, moved.z};
  const float along = Dot(flat, view);
  return {along, (flat - view * along).magnitude()};
}

TEST(PlayerOnFoot, HoldingWForTwoSecondsWalksAtLeastThreeMetresAlongTheCameraView) {
  const std::string script = "0.5 key down W\n2.5 key up W\n";
  nlohmann::json before = Play(script, 0.5), after = Play(script, 2.5);
  ASSERT_TRUE(before.is_object() && after.is_object());
  ASSERT_TRUE(after["camera"].is_object()) << after.dump();
  const Walk walk = WalkedAlongView(before, after);
  EXPECT_GE(walk.along, 3.0f);
  EXPECT_LT(walk.across, 0.25f * walk.along) << "the walk follows the camera's heading";
}

TEST(PlayerOnFoot, SpaceLeavesTheGroundAndLandsAgain) {
  const std::string script = "1.0 key down Space\n1.1 key up Space\n";
  nlohmann::json standing = Play(script, 1.0), rising = Play(script, 1.25), landed = Play(script, 3.0);
  ASSERT_TRUE(standing.is_object() && rising.is_object() && landed.is_object());
  ASSERT_TRUE(standing["player"]["grounded"].get<bool>());
  const float ground = PlayerAt(standing).y;
  EXPECT_FALSE(rising["player"]["grounded"].get<bool>());
  EXPECT_GT(PlayerAt(rising).y, ground + 0.3f);
  EXPECT_TRUE(landed["player"]["grounded"].get<bool>());
  EXPECT_NEAR(PlayerAt(landed).y, ground, 0.05f);
}

// The HUD's stamina bar does not exist yet; the player template starts with full stamina.
TEST(PlayerOnFoot, LeftShiftWithStaminaSprintsFasterThanRunningAndSaysSo) {
  nlohmann::json start = Play("", 0.5);
  nlohmann::json run = Play("0.5 key down W\n", 2.5);
  nlohmann::json sprint = Play("0.5 key down W\n0.5 key down Left Shift\n", 2.5);
  ASSERT_TRUE(start.is_object() && run.is_object() && sprint.is_object());
  EXPECT_GT(start["GlobalConstant"]["playerStamina"].get<float>(), 0.0f);
  const float running = WalkedAlongView(start, run).along, sprinting = WalkedAlongView(start, sprint).along;
  EXPECT_GT(sprinting, running * 1.4f) << "running " << running << " m, sprinting " << sprinting << " m";
  EXPECT_TRUE(Flag(sprint, "isFastRunnig"));
  EXPECT_FALSE(Flag(run, "isFastRunnig"));
}

TEST(PlayerOnFoot, XOpensAPunchWindowThatClosesOnePointFourSecondsLater) {
  const std::string script = "1.0 key down X\n1.05 key up X\n";
  struct Moment {
    double at;
    bool open;
  } moments[] = {{0.95, false}, {1.1, true}, {2.35, true}, {2.5, false}};
  for (const Moment& m : moments) {
    nlohmann::json s = Play(script, m.at);
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(Flag(s, "isAttack"), m.open) << "at " << m.at << " s";
  }
}

TEST(PlayerOnFoot, TheSameScriptAndSeedGiveTheSameStateApartFromTheTimings) {
  const std::string script =
      "0.3 key down W\n0.8 key down Left Shift\n1.2 key down Space\n1.3 key up Space\n1.6 key up Left Shift\n"
      "1.8 key down D\n2.2 key up W\n2.4 key down X\n2.5 key up X\n2.6 key up D\n2.8 key down V\n3.4 key up V\n";
  nlohmann::json a = Play(script, 3.6), b = Play(script, 3.6);
  ASSERT_TRUE(a.is_object() && b.is_object());
  a.erase("stats");
  b.erase("stats");
  EXPECT_EQ(a, b);
  EXPECT_NE(PlayerAt(a), PlayerAt(Play("", 0.3))) << "the script moved the player";
}

// --- the camera and a wall -------------------------------------------------------------

// The gameplay scene of the binary's seed, built in this process with a physics world so
// the test can ask where the walls are.
class CityProbe {
 public:
  CityProbe() {
    content::RegisterScenes();
    content::city::SetCitySeed(kSeed);
    Time::Reset();
    PreferenceStore::Instance().DeleteAll();
    scene_.AddSystem(&physics_);
    loaded_ = scene_.LoadNow("GamePlay");
    physics_.SyncTransforms();
  }
  ~CityProbe() { scene_.Clear(); }

  bool loaded() const { return loaded_; }
  int missions() const {
    auto* controller = scene_.FindObjectOfType<game::GameController>();
    return controller ? static_cast<int>(controller->PlayerSpawnPoints.size()) : 0;
  }
  Vec3 SpawnOf(int mission) const {
    auto* controller = scene_.FindObjectOfType<game::GameController>();
    return controller->PlayerSpawnPoints[static_cast<size_t>(mission)]->transform().position();
  }
  // The camera's yaw before it follows the player (its start view), degrees.
  float StartYaw() const {
    for (GameObject* o : scene_.AllObjects())
      if (o->name() == "MainCamera") return o->transform().eulerAngles().y;
    return 0;
  }
  std::optional<RaycastHit> Ray(Vec3 from, Vec3 direction, float length, LayerMask mask) const {
    return Physics::Raycast(from, direction, length, mask);
  }

 private:
  PhysicsSystem physics_;
  Scene scene_;
  bool loaded_ = false;
};

constexpr LayerMask kWalls = content::city::kLineOfSightMask;
// What stops a walking player: walls, props and vehicles (not water or triggers).
constexpr LayerMask kObstacles = kWalls | layers::Mask(layers::kDefault);
constexpr float kRunSpeed = 4.0f;  // metres per second with a key held (the motor's run)

// A start with a wall behind it: the mission whose spawn point has a flat building face
// looking at the camera, `toWall` metres straight back along a clear way.
struct WallStart {
  int mission = 0;
  float toWall = 0;
};

std::optional<WallStart> FindWallBehindAStart(const CityProbe& city, Vec3 forward, Vec3 right) {
  auto wallBehind = [&](Vec3 from) -> std::optional<float> {
    auto hit = city.Ray(from, -forward, 40, kObstacles);
    if (!hit || hit->gameObject->layer() != content::city::kBuildingLayer || Dot(hit->normal, forward) < 0.9f)
      return std::nullopt;
    return hit->distance;
  };
  for (int mission = 0; mission < city.missions(); ++mission) {
    // A flat face (the same a metre to each side), far enough back to walk up to.
    const Vec3 chest = city.SpawnOf(mission) + Vec3{0, 1.2f, 0};
    auto centre = wallBehind(chest), left = wallBehind(chest - right), rightOf = wallBehind(chest + right);
    if (centre && left && rightOf && std::abs(*left - *centre) < 0.5f && std::abs(*rightOf - *centre) < 0.5f &&
        *centre > 5)
      return WallStart{mission, *centre};
  }
  return std::nullopt;
}

TEST(PlayerOnFoot, TheCameraStaysInFrontOfAWallThatStandsBetweenItAndThePlayer) {
  CityProbe city;
  ASSERT_TRUE(city.loaded());
  // Every start shares the camera's start view; backing away from it walks towards the camera.
  const float yaw = city.StartYaw() * kDeg2Rad;
  const Vec3 forward{std::sin(yaw), 0, std::cos(yaw)}, right{std::cos(yaw), 0, -std::sin(yaw)};
  std::optional<WallStart> start = FindWallBehindAStart(city, forward, right);
  ASSERT_TRUE(start) << "no start with a wall behind it";
  SCOPED_TRACE(testing::Message() << "mission " << start->mission << ", wall " << start->toWall << " m back");

  // Back up with S into the wall and on against it for a while.
  std::ostringstream script;
  script << "1.0 key down S\n";
  const double end = 1.0 + start->toWall / kRunSpeed + 3.0;
  nlohmann::json s = Play(script.str(), end, kSeed, start->mission);
  ASSERT_TRUE(s.is_object());
  const nlohmann::json& camera = s["camera"];
  ASSERT_TRUE(camera.is_object()) << s.dump();

  const float wanted = camera["wantedDistance"].get<float>();
  const float free = camera["lineOfSight"].get<float>();
  const Vec3 eye = V(camera["position"]), look = V(camera["lookPoint"]);
  EXPECT_LT(free, wanted - 0.5f) << "the wall cut the view back from the player";
  EXPECT_LE(Distance(eye, look), free + 0.15f) << "the camera sits no further back than the wall";
  const Vec3 toEye = eye - look;
  EXPECT_FALSE(city.Ray(look, toEye.normalized(), toEye.magnitude(), kWalls)) << "no wall between camera and player";
  EXPECT_TRUE(city.Ray(eye, -forward, 1.5f, kWalls)) << "the wall stands right behind the camera";
}

}  // namespace
}  // namespace sky::test
