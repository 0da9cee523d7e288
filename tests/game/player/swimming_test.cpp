// Water on the player: a pool holds the swimmer at its surface and the stroke moves it
// 0.2 m a frame, swimming ends on leaving the pool or on the first step without one,
// pushing against the edge climbs out, the sea ends the play, and the feet's volume turns
// the steps into splashes.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/transform.h"
#include "game/base/global_constant.h"
#include "game/player/foot_step_controller.h"
#include "game/player/swimming_controller.h"
#include "tests/game/player/player_fixture.h"

namespace sky::game::test {
namespace {

class SwimmingTest : public PlayerTest {
 protected:
  SwimmingTest() {
    scene->AddSystem(&physics);
    player = &scene->CreateObject("Player");
    player->setTag("Player");
    player->transform().setPosition({0, 17, 0});
    body = &player->AddComponent<Rigidbody>();
    body->setFreezeRotation(true);
    auto& capsule = player->AddComponent<CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(1.8f);
    capsule.setCenter({0, 0.9f, 0});
    swimmer = &player->AddComponent<SwimmingController>();
  }
  ~SwimmingTest() override { scene.reset(); }

  // A trigger volume tagged `tag` between heights y0 and y1 over z0..z1 (x -10..10).
  GameObject& Volume(const char* tag, float y0, float y1, float z0 = -10, float z1 = 10) {
    GameObject& v = scene->CreateObject(tag);
    v.setTag(tag);
    v.transform().setPosition({0, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f});
    auto& box = v.AddComponent<BoxCollider>();
    box.setSize({20, y1 - y0, z1 - z0});
    box.setIsTrigger(true);
    return v;
  }

  Vec3 At() const { return player->transform().position(); }

  PhysicsSystem physics;
  GameObject* player = nullptr;
  Rigidbody* body = nullptr;
  SwimmingController* swimmer = nullptr;
};

TEST_F(SwimmingTest, APoolHoldsTheSwimmerAtItsSurfaceAndTheStrokeMovesItPerFrame) {
  GameObject& pool = Volume("pool", 16, 18.5f);
  RunFor(0.1);
  EXPECT_EQ(At().y, 18.0f);
  EXPECT_TRUE(GlobalConstant::isSwmming);
  EXPECT_TRUE(swimmer->swimming());
  EXPECT_FALSE(body->useGravity());
  RunFor(1);
  EXPECT_EQ(At().y, 18.0f);  // held there, not sinking

  Input::SetAxis("Vertical", 1);
  const float z0 = At().z;
  Frames(30);  // 0.2 m a frame, whatever the frame time
  EXPECT_NEAR(At().z - z0, 6.0f, 0.05f);
  Input::SetAxis("Vertical", -0.5f);
  Frames(20, 1.0 / 30.0);
  EXPECT_NEAR(At().z - z0, 4.0f, 0.05f);  // backwards, 0.1 m a frame
  Input::SetAxis("Vertical", 0);

  pool.transform().setPosition({0, -100, 0});  // the pool leaves the player
  RunFor(0.1);
  EXPECT_FALSE(GlobalConstant::isSwmming);
  EXPECT_TRUE(body->useGravity());
}

TEST_F(SwimmingTest, SwimmingStartedWithoutAPoolEndsOnTheFirstStepWithoutOne) {
  swimmer->SwimngOnVehicle();
  EXPECT_TRUE(GlobalConstant::isSwmming);
  RunFor(0.1);  // no pool volume anywhere: no stay, and no exit ever comes
  EXPECT_FALSE(GlobalConstant::isSwmming);
  EXPECT_FALSE(swimmer->swimming());
  const float z0 = At().z;
  Input::SetAxis("Vertical", 1);
  Frames(10);
  EXPECT_NEAR(At().z, z0, 0.01f);  // no swimming stroke on land
}

TEST_F(SwimmingTest, PushingAgainstThePoolsEdgeClimbsOut) {
  Volume("pool", 16, 18.5f, -10, 5);
  GameObject& deck = scene->CreateObject("Deck");  // the edge and the deck beyond, top at 18.72
  deck.transform().setPosition({0, 17.36f, 10});
  deck.AddComponent<BoxCollider>().setSize({20, 2.72f, 10});
  RunFor(0.1);
  ASSERT_TRUE(GlobalConstant::isSwmming);
  Input::SetAxis("Vertical", 1);
  RunFor(1);
  EXPECT_FALSE(GlobalConstant::isSwmming);
  EXPECT_GT(At().z, 5.0f);
  EXPECT_NEAR(At().y, 18.72f, 0.1f);
  EXPECT_TRUE(body->useGravity());
}

TEST_F(SwimmingTest, TheSeaEndsThePlayAndTheRide) {
  GlobalConstant::inCar = true;
  GlobalConstant::isOnBike = true;
  Volume("water", 10, 17.5f);
  RunFor(0.1);
  EXPECT_TRUE(GlobalConstant::isGameOver);
  EXPECT_FALSE(GlobalConstant::inCar);
  EXPECT_FALSE(GlobalConstant::isOnBike);
  EXPECT_FALSE(GlobalConstant::isSwmming);
}

TEST_F(SwimmingTest, TheFeetSplashInShallowWaterAndStaySilentWhileSwimming) {
  GameObject& feet = scene->CreateObject("Feet", &player->transform());
  feet.transform().setLocalPosition({0, 0.15f, 0});
  auto& sphere = feet.AddComponent<SphereCollider>();
  sphere.setRadius(0.15f);
  sphere.setIsTrigger(true);
  feet.AddComponent<FootStepController>();
  body->setIsKinematic(true);
  player->transform().setPosition({0, 30, 0});
  GlobalConstant::isWalkOnWater = true;
  RunFor(0.1);
  EXPECT_FALSE(GlobalConstant::isWalkOnWater);  // cleared at start
  EXPECT_EQ(FootStepController::ChooseStep(), FootStepController::StepSound::Normal);
  GameObject& shallows = Volume("water", 29.8f, 30.2f, -10, 10);
  shallows.transform().setPosition({0, 30.0f, 0});
  GlobalConstant::isGameOver = false;
  RunFor(0.1);
  EXPECT_TRUE(GlobalConstant::isWalkOnWater);
  EXPECT_EQ(FootStepController::ChooseStep(), FootStepController::StepSound::Water);
  GlobalConstant::isSwmming = true;
  EXPECT_EQ(FootStepController::ChooseStep(), FootStepController::StepSound::None);
  GlobalConstant::isSwmming = false;
  shallows.transform().setPosition({0, -100, 0});
  RunFor(0.1);
  EXPECT_FALSE(GlobalConstant::isWalkOnWater);
}

}  // namespace
}  // namespace sky::game::test
