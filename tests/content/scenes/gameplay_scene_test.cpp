// The play start through the real gameplay scene: which character spawns where, facing
// which way, with its arrow on which target, and in what order the scene wakes.
#include "content/scenes/gameplay_scene.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "content/scenes/scenes.h"
#include "engine/core/log.h"
#include "engine/math/quat.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/data.h"
#include "game/base/global_constant.h"
#include "game/base/weapon_system.h"
#include "game/base/weapon_system_manager.h"
#include "game/camera/vehicle_camera.h"
#include "game/core/arrow_manager.h"
#include "game/core/game_control.h"
#include "game/core/game_controller.h"
#include "game/world/ai_contoller.h"
#include "tests/support/log_guard.h"

namespace sky::content {

using sky::test::ExpectLog;
namespace {

using game::GameController;

// Records, when its object is first shown, whether the player exists yet.
class PlayerWitness : public Component {
 public:
  void OnEnable() override { sawPlayer = scene().FindWithTag("Player") != nullptr; }
  // Stays false if the object is never shown, just as when it is shown before the player exists.
  bool sawPlayer = false;
};

class GameplaySceneTest : public ::testing::Test {
 protected:
  // Preferences, GlobalConstant and Time are shared by the whole process, so they are put back
  // before each test. Scenes are registered here so that LoadNow can find GamePlay by name.
  GameplaySceneTest() {
    PreferenceStore::Instance().DeleteAll();
    game::GlobalConstant::ResetToInitialValues();
    Time::Reset();
    RegisterScenes();
  }
  ~GameplaySceneTest() override {
    // The scene goes first, so that the stores are cleared after its objects are gone and nothing
    // they might write on the way out reaches the next test.
    scene.reset();
    PreferenceStore::Instance().DeleteAll();
    Time::Reset();
  }

  // Loads the scene and runs its first frame (the play start).
  GameController& Start() {
    // Saved values that choose the mission or character must be set before this helper is called,
    // because the frame below already spawns the player from them.
    EXPECT_TRUE(scene->LoadNow("GamePlay"));
    EXPECT_EQ(scene->sceneBuildIndex(), 3);
    GameController* controller = GameController::Instance;
    // An EXPECT rather than an ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_NE(controller, nullptr);
    scene->Frame(1.0 / 60.0);
    return *controller;
  }

  static void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }

  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};

TEST_F(GameplaySceneTest, AFreshStoreSpawnsCharacterZeroAtMissionZerosPoint) {
  // Both flags are set before the load, so the checks at the end show that starting a play clears
  // them.
  game::GlobalConstant::isguide = true;  // left over from the previous play
  game::GlobalConstant::isHeliPowerShifting = true;
  GameController& c = Start();

  GameObject* player = c.plyr.get();
  ASSERT_NE(player, nullptr);
  // Compares template pointers, so it proves which entry of Players was spawned and not merely
  // that the two look alike.
  EXPECT_EQ(player->sourceTemplate(), c.Players.at(0));
  EXPECT_EQ(scene->FindWithTag("Player"), player);
  ExpectNear(player->transform().position(), c.PlayerSpawnPoints.at(0)->transform().position());
  EXPECT_LT(Angle(player->transform().rotation(), Quat::Euler(0, c.playerRotation, 0)), 0.01f);
  EXPECT_NE(c.playerRotation, 0.0f) << "a heading of 0 would not show the rotation";

  auto* arrow = player->GetComponentInChildren<game::ArrowManager>();
  ASSERT_NE(arrow, nullptr);
  // The arrow's target list is indexed by mission like the spawn points, so mission 0 points at
  // target 0.
  EXPECT_EQ(arrow->target.get(), c.target.at(0).get());
  EXPECT_TRUE(arrow->arrow->activeSelf());

  // The traffic and the vehicles reach the player and its gun holder through the manager.
  ASSERT_NE(game::AIContoller::manager, nullptr);
  EXPECT_EQ(game::AIContoller::manager->player.get(), player);
  GameObject* guns = game::AIContoller::manager->PlayerGuns.get();
  ASSERT_NE(guns, nullptr);
  EXPECT_EQ(guns->name(), GameController::kGunHolderName);
  EXPECT_TRUE(guns->transform().IsChildOf(player->transform()));

  // These four are hidden when the scene has loaded; the first frame is what shows them.
  for (const Ref<GameObject>& shown : {c.Canvas, c.AIControl, c.firstPoint, c.camera})
    EXPECT_TRUE(shown->activeSelf()) << shown->name();
  EXPECT_FALSE(game::GlobalConstant::isguide);
  EXPECT_FALSE(game::GlobalConstant::isHeliPowerShifting);
  EXPECT_NE(scene->FindWithTag("MainCamera"), nullptr);
}

TEST_F(GameplaySceneTest, TheSavedMissionAndCharacterChooseSpawnPointAndTemplate) {
  // Mission 2 and character 1 differ from the defaults and from each other, so mixing up the two
  // indices would pick a wrong template or point.
  PreferenceStore::Instance().SetInt("mission", 2);
  game::Data::Instance().SetPlayer(1);
  GameController& c = Start();

  GameObject* player = c.plyr.get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->sourceTemplate(), c.Players.at(1));
  ExpectNear(player->transform().position(), c.PlayerSpawnPoints.at(2)->transform().position());
  EXPECT_EQ(player->GetComponentInChildren<game::ArrowManager>()->target.get(), c.target.at(2).get());
  EXPECT_EQ(scene->FindGameObjectsWithTag("Player").size(), 1u);
}

TEST_F(GameplaySceneTest, ReloadingForTheNextMissionSpawnsOnePlayerAtItsPoint) {
  Start();
  PreferenceStore::Instance().SetInt("mission", 2);  // the mission just completed
  // Unlike LoadNow, this only asks for the switch. The old scene still runs the next frame, so a
  // second one is needed before the new player exists.
  scene->LoadScene("GamePlay");
  scene->Frame(1.0 / 60.0);  // the switch happens at the end of this frame
  scene->Frame(1.0 / 60.0);  // the new play starts

  // Instance is read again because the controller from the first play went with the old scene.
  GameController* c = GameController::Instance;
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->plyr.get(), nullptr);
  ExpectNear(c->plyr->transform().position(), c->PlayerSpawnPoints.at(2)->transform().position());
  EXPECT_EQ(scene->FindGameObjectsWithTag("Player").size(), 1u);
  // The static manager must have moved to the new scene's object; one left from the old play would
  // not match the one found.
  EXPECT_EQ(game::GameControl::manager, scene->FindObjectOfType<game::GameControl>());
}

// The shared pool and tag finder are there for the weapons, and a reloaded scene hands
// its own to the handles.
TEST_F(GameplaySceneTest, ThePoolAndTheTagFinderArePublishedForTheWeapons) {
  Start();
  EXPECT_EQ(scene->FindObjectsOfType<game::WeaponSystemManager>().size(), 1u);
  game::ObjectPoolManager* pool = game::WeaponSystem::Pool.get();
  game::FinderPool* finder = game::WeaponSystem::Finder.get();
  ASSERT_NE(pool, nullptr);
  ASSERT_NE(finder, nullptr);
  EXPECT_EQ(pool, scene->FindObjectOfType<game::ObjectPoolManager>());
  EXPECT_EQ(finder, scene->FindObjectOfType<game::FinderPool>());
  // The finder runs in the scene: a tag asked for is collected afresh a frame later.
  EXPECT_EQ(finder->FindTargetTag("Player"), nullptr);
  // The first request for a tag returns null but makes the finder keep an entry for it, so the
  // second succeeds even before a frame has run. Its list of live targets is only compared after
  // the next frame.
  ASSERT_NE(finder->FindTargetTag("Player"), nullptr);
  scene->Frame(1.0 / 60.0);
  EXPECT_EQ(finder->FindTargetTag("Player")->liveTargets(), scene->FindGameObjectsWithTag("Player"));

  scene->LoadScene("GamePlay");
  // One frame is enough here: the switch at its end already publishes the new pool and finder,
  // before the new play has started.
  scene->Frame(1.0 / 60.0);
  ASSERT_NE(game::WeaponSystem::Pool.get(), nullptr);
  EXPECT_EQ(game::WeaponSystem::Pool.get(), scene->FindObjectOfType<game::ObjectPoolManager>());
  EXPECT_EQ(game::WeaponSystem::Finder.get(), scene->FindObjectOfType<game::FinderPool>());
}

TEST_F(GameplaySceneTest, OutOfRangeSavedValuesFallBackToAValidTemplateAndPoint) {
  // Expected warnings are announced before Start, which is where they are logged.
  ExpectLog(LogLevel::Warning, "GameController: character 9 is out of range, using 0");
  ExpectLog(LogLevel::Warning, "GameController: mission 11 is out of range, using 10");
  // Missions run from 0 to 10, so 11 is brought down to 10, the last spawn point. The character is
  // handled differently: 9 falls back to 0, not to the last template.
  PreferenceStore::Instance().SetInt("mission", 11);  // past the last mission
  game::Data::Instance().SetPlayer(9);
  GameController& c = Start();

  GameObject* player = c.plyr.get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->sourceTemplate(), c.Players.at(0));
  ExpectNear(player->transform().position(), c.PlayerSpawnPoints.back()->transform().position());
}

TEST_F(GameplaySceneTest, ElevenMissionsWithDistinctSpawnPointsAndTargets) {
  // No frame is run in this test, so it sees the scene as loaded, before the play start spawns or
  // shows anything.
  ASSERT_TRUE(scene->LoadNow("GamePlay"));
  GameController& c = *GameController::Instance;
  ASSERT_EQ(c.PlayerSpawnPoints.size(), 11u);
  ASSERT_EQ(c.target.size(), 11u);
  ASSERT_GE(c.Players.size(), 2u);
  // A set drops repeats, so 11 entries after 11 inserts means no two missions share a point.
  // Positions go in as tuples because a set needs an ordering.
  std::set<std::tuple<float, float, float>> spawns, targets;
  for (size_t n = 0; n < 11; ++n) {
    Vec3 s = c.PlayerSpawnPoints[n]->transform().position();
    Vec3 t = c.target[n]->transform().position();
    spawns.insert({s.x, s.y, s.z});
    targets.insert({t.x, t.y, t.z});
    // Guards against a mission whose target lies on its own starting point.
    EXPECT_GT(Distance(s, t), 1.0f) << "mission " << n;
  }
  EXPECT_EQ(spawns.size(), 11u);
  EXPECT_EQ(targets.size(), 11u);
  for (const Ref<GameObject>& hidden : {c.Canvas, c.AIControl, c.firstPoint, c.camera})
    EXPECT_FALSE(hidden->activeSelf()) << hidden->name() << " starts hidden";
}

TEST_F(GameplaySceneTest, ThePlayerExistsBeforeTheCameraWakesButNotBeforeTheAIPopulation) {
  ASSERT_TRUE(scene->LoadNow("GamePlay"));
  GameController& c = *GameController::Instance;
  // The witnesses are added after the load but before the first frame, while both objects are
  // still hidden, so OnEnable runs at the moment the play start shows them.
  auto& cameraWitness = c.camera->AddComponent<PlayerWitness>();
  auto& aiWitness = c.AIControl->AddComponent<PlayerWitness>();
  scene->Frame(1.0 / 60.0);
  // Together these fix the order within the first frame: the AI population is shown, the player is
  // spawned, then the camera is shown.
  EXPECT_TRUE(cameraWitness.sawPlayer);
  EXPECT_FALSE(aiWitness.sawPlayer);
}

TEST_F(GameplaySceneTest, TheControlHubGetsTheCarCameraWithTwoViews) {
  Start();
  ASSERT_NE(game::GameControl::manager, nullptr);
  ASSERT_NE(game::AIContoller::manager, nullptr);
  game::VehicleCamera* camera = game::AIContoller::manager->vehicleCamera.get();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->cameraSwitchView.size(), 2u);
  // The call goes through the hub while the result is read from the camera held by AIContoller, so
  // it passes only if both refer to the same camera.
  game::GameControl::manager->CameraSwitch();
  EXPECT_EQ(camera->Switch, 1) << "the hub took the camera at its start";
}

}  // namespace
}  // namespace sky::content
