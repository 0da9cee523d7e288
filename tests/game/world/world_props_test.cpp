// The city's small props: the cell door opening for the player only, clouds drifting and
// handing over to a new one, the nudged prop that stays or drifts by where it stands, the
// corridor pool handing out its copies in turn and hiding those behind the camera, and the
// runner speeding up and slowing down with the button and laying tiles ahead, never the
// same twice running (and never stuck with a single template).
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/anim/clip_player.h"
#include "engine/input/input.h"
#include "engine/ocean/ocean_environment.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "game/world/cloud_script.h"
#include "game/world/door_open.h"
#include "game/world/move_between_points.h"
#include "game/world/pool_manager.h"
#include "game/world/runner.h"
#include "tests/support/log_guard.h"

namespace sky::game::test {
namespace {

// Gives each test its own scene. Input and Time are global, so they are reset on both sides of a
// test; otherwise a button held down in one test would still be held in the next.
class WorldPropsTest : public ::testing::Test {
 protected:
  WorldPropsTest() {
    Time::Reset();
    Input::Reset();
    scene = std::make_unique<Scene>();
  }
  ~WorldPropsTest() override {
    // The scene goes first, so its components are torn down before the input and clock they may
    // read are reset.
    scene.reset();
    Input::Reset();
    Time::Reset();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Input has to begin its frame before the scene runs, so components see the current button
      // state. A step is 0.02 s, which makes 50 frames one second.
      Input::BeginFrame(Time::kPhysicsStep);
      scene->Frame(Time::kPhysicsStep);
    }
  }
  std::unique_ptr<Scene> scene;
};

TEST_F(WorldPropsTest, TheCellDoorOpensForThePlayerOnly) {
  GameObject& door = scene->CreateObject("CellDoor");
  auto& clips = door.AddComponent<ClipPlayer>();
  auto clip = std::make_shared<AnimationClip>();
  // The clip takes its name from DoorOpen's own constant, so the two stay in step if the name
  // changes. It turns the door 90 degrees about y in one second.
  clip->name = DoorOpen::kOpenClip;
  clip->keys = {{0, {}, {}}, {1, {}, {0, 90, 0}}};
  clips.clips.push_back(clip);
  auto& opener = door.AddComponent<DoorOpen>();
  opener.anim = &clips;
  GameObject& guard = scene->CreateObject("Guard");
  guard.setTag("Enemy");
  GameObject& player = scene->CreateObject("Player");
  player.setTag("Player");
  auto& guardShape = guard.AddComponent<BoxCollider>();
  auto& playerShape = player.AddComponent<BoxCollider>();
  Frames(1);
  // The scene has no physics system, so the trigger calls are made by hand. The guard goes first:
  // once the player has set the clip playing, a wrong reaction to the guard could no longer be
  // seen.
  opener.OnTriggerEnter(guardShape);
  EXPECT_FALSE(clips.isPlaying());
  opener.OnTriggerEnter(playerShape);
  EXPECT_TRUE(clips.isPlaying());
}

TEST_F(WorldPropsTest, ACloudDriftsLeftAndAtFifteenMetresHandsOverToANewOne) {
  GameObject& env = scene->CreateObject("Env");
  auto& sky = env.AddComponent<OceanEnvironment>();
  GameObject& still = scene->CreateObject("StillCloud");
  auto& stillCloud = still.AddComponent<CloudScript>();
  GameObject& drifting = scene->CreateObject("Cloud");
  drifting.transform().setLocalPosition({-14, 50, 0});
  auto& cloud = drifting.AddComponent<CloudScript>();
  Frames(1);
  EXPECT_GE(cloud.velocityValue, -3.0f);
  EXPECT_LE(cloud.velocityValue, 0.0f);
  // The first frame picks a random speed from -3 to 0, so it is pinned here to make the distances
  // predictable. That frame moves the cloud 0.06 m at most, leaving it between -14.06 and -14.
  // Twenty frames at -2 m/s take it to -14.86 at the furthest, still short of -15, and ten more
  // carry it past.
  cloud.velocityValue = -2;
  stillCloud.velocityValue = 0;
  const float stillAt = still.transform().localPosition().x;
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  const Ref<GameObject> gone = &drifting;
  const float x0 = drifting.transform().localPosition().x;
  Frames(20);  // 0.4 s: 0.8 m
  ASSERT_TRUE(gone);
  EXPECT_NEAR(drifting.transform().localPosition().x, x0 - 0.8f, 0.01f);
  EXPECT_EQ(sky.cloudsCreated, 0);
  Frames(10);
  EXPECT_FALSE(gone) << "gone at -15";
  EXPECT_EQ(sky.cloudsCreated, 1);
  Frames(500);
  EXPECT_EQ(still.transform().localPosition().x, stillAt) << "a cloud at speed 0 never moves";
  EXPECT_EQ(sky.cloudsCreated, 1);
}

// Ten frames are 0.2 s, in which the far prop goes from 5 to 6, or 0.1 m a frame. The near one at
// 2 lies under the limit and must not move.
TEST_F(WorldPropsTest, TheNudgedPropStaysAtXFourOrLessAndDriftsRightBeyond) {
  GameObject& near = scene->CreateObject("Near");
  near.transform().setPosition({2, 0, 0});
  near.AddComponent<MoveBetweenPoints>();
  GameObject& far = scene->CreateObject("Far");
  far.transform().setPosition({5, 0, 0});
  far.AddComponent<MoveBetweenPoints>();
  Frames(10);
  EXPECT_NEAR(near.transform().position().x, 2, 1e-4f);
  EXPECT_NEAR(far.transform().position().x, 6, 1e-3f);
}

TEST_F(WorldPropsTest, ThePoolMakesCopiesOnceHandsThemOutInTurnAndHidesThoseBehindTheCamera) {
  GameObject& camera = scene->CreateObject("MainCamera");
  camera.setTag("MainCamera");
  camera.AddComponent<Camera>();
  auto& pool = scene->CreateObject("Pool").AddComponent<PoolManager>();
  // Instance is set as soon as the component is added, before any frame has run.
  EXPECT_EQ(PoolManager::Instance, &pool);
  const Template* tile = templates::Register("PropsTestTile", [](GameObject&) {});
  Frames(1);
  pool.CreatePool(*tile, 2);
  pool.CreatePool(*tile, 5);
  ASSERT_EQ(pool.pool.at(tile->id).size(), 2u) << "the second call adds none";
  // Raw pointers to the two copies, kept to tell which of them each later Reuse() moves.
  GameObject* first = pool.pool.at(tile->id)[0].get();
  GameObject* second = pool.pool.at(tile->id)[1].get();
  EXPECT_FALSE(first->activeSelf());

  // With two copies in the pool, the calls for 40 and 90 use up both, and the call for 140 has to
  // take the first one back.
  pool.Reuse(tile->id, {0, 0, 40}, Quat::identity());
  pool.Reuse(tile->id, {0, 0, 90}, Quat::identity());
  EXPECT_EQ(first->transform().position().z, 40);
  EXPECT_EQ(second->transform().position().z, 90);
  pool.Reuse(tile->id, {0, 0, 140}, Quat::identity());
  EXPECT_EQ(first->transform().position().z, 140) << "the oldest again";
  pool.Reuse(tile->id + 1000, {0, 0, 1}, Quat::identity());  // no such pool: nothing

  // From 116 the copy at 90 is 26 m behind, just over the 25 m limit, while the one at 140 is
  // ahead and stays shown.
  camera.transform().setPosition({0, 0, 116});
  Frames(1);
  EXPECT_FALSE(second->activeSelf()) << "more than 25 m behind the camera";
  EXPECT_TRUE(first->activeSelf());
}

TEST_F(WorldPropsTest, TheRunnerFollowsTheButtonAndLaysTilesAheadNeverTheSameTwiceRunning) {
  GameObject& camera = scene->CreateObject("MainCamera");
  camera.setTag("MainCamera");
  Camera& lens = camera.AddComponent<Camera>();
  auto& pool = scene->CreateObject("Pool").AddComponent<PoolManager>();
  const Template* a = templates::Register("PropsTestTileA", [](GameObject&) {});
  const Template* b = templates::Register("PropsTestTileB", [](GameObject&) {});
  const Template* c = templates::Register("PropsTestTileC", [](GameObject&) {});
  GameObject& body = scene->CreateObject("Runner");
  auto& runner = body.AddComponent<Runner>();
  // The templates must be in place before the first frame, because that frame lays the starting
  // tiles. Two tiles bring zPos to 100, so each is 50 m long.
  runner.Tiles = {a, b, c};
  Frames(1);
  EXPECT_EQ(runner.zPos, 100) << "two tiles at the start";

  // One second held from standstill: 0.15 faster, the view widening.
  Input::SetMouseButton(0, true);
  Frames(50);
  EXPECT_NEAR(runner.speed, 0.15f, 0.01f);
  EXPECT_GT(lens.fieldOfView, 60.0f);
  std::set<int> laid;
  // prevRand holds the id of the template laid last, so a change in it means a new tile has gone
  // down.
  int last = runner.prevRand;
  // Runs one frame at a time so the distance laid ahead is checked after every move, not just at
  // the end.
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    if (runner.prevRand != last) {
      EXPECT_NE(runner.prevRand, last) << "two in a row";
      laid.insert(runner.prevRand);
      last = runner.prevRand;
    }
    // (Tiles are laid before the frame's move of up to 1 m.)
    EXPECT_GE(runner.zPos + 1, body.transform().position().z + Runner::kAhead);
  }
  EXPECT_GE(laid.size(), 2u);
  // The button has now been held for 9 s. At 0.15 a second the speed would be 1.35, so the run is
  // long enough to put the limit of 1 to the test.
  EXPECT_LE(runner.speed, 1.0f);
  EXPECT_LE(lens.fieldOfView, 80.0f);

  // Let go: the speed decays by its square root per second.
  Input::SetMouseButton(0, false);
  const float before = runner.speed;
  Frames(5);
  EXPECT_LT(runner.speed, before);
  // Five frames are 0.1 s, so from a speed of 1 about 0.1 is lost. The loss shrinks a little as
  // the speed falls from frame to frame, which the tolerance of 0.02 allows for.
  EXPECT_NEAR(runner.speed, before - std::sqrt(before) * 0.1f, 0.02f);
  EXPECT_EQ(&pool, PoolManager::Instance);
}

// With a single template there is no different one to choose, so the rule against repeats has to
// give way. If it did not, this test would hang instead of failing. Three starting tiles of 50 m
// put zPos at 150.
TEST_F(WorldPropsTest, ARunnerWithOneTileLaysItAgainRatherThanHang) {
  scene->CreateObject("Pool").AddComponent<PoolManager>();
  const Template* only = templates::Register("PropsTestOnlyTile", [](GameObject&) {});
  auto& runner = scene->CreateObject("Runner").AddComponent<Runner>();
  runner.Tiles = {only};
  runner.starTiles = 3;
  Frames(1);
  EXPECT_EQ(runner.zPos, 150);
  EXPECT_EQ(runner.prevRand, only->id);
}

}  // namespace
}  // namespace sky::game::test
