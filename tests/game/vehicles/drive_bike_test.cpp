// The player's bike get-on machine and the bike's rider on a small scene (a road, a bike,
// the player spawned as the game spawns it, the car camera): F walks the player on through
// every state, the bike takes the controls and the camera, F again puts the player down
// at the handle point with the bike left switched on; taking a bike from its AI rider
// throws the rider off as a screaming ragdoll that goes 10 s later; a shot rider wrecks the
// bike and falls silently; the play ending on the bike drops the player off the seat once,
// and a player hidden by the bike's explosion is left alone.
#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/player_placeholders.h"
#include "engine/anim/animator.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/render/camera.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "game/base/finder_pool.h"
#include "game/base/object_pool_manager.h"
#include "game/base/weapon_system_manager.h"
#include "game/camera/vehicle_camera.h"
#include "game/core/game_controller.h"
#include "game/vehicles/bike_components.h"
#include "game/vehicles/bike_rider_death_controller.h"
#include "game/vehicles/drive_vehicle.h"
#include "game/world/ai_contoller.h"
#include "tests/game/vehicles/vehicle_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::game::test {
namespace {

class DriveBikeTest : public VehicleTest {
 protected:
  // The player as the game spawns it at `at` facing `yaw`, with what the gameplay scene
  // gives it: a main camera, the shared pool and finder, the AI manager with the car camera.
  DriveVehicle& Player(Vec3 at, float yaw) {
    GameObject& camera = scene->CreateObject("MainCamera");
    camera.setTag("MainCamera");
    camera.AddComponent<Camera>();
    GameObject& services = scene->CreateObject("WeaponSystem");
    services.AddComponent<ObjectPoolManager>();
    services.AddComponent<FinderPool>();
    services.AddComponent<WeaponSystemManager>();
    GameObject& chase = scene->CreateObject("VehicleCamera");
    carCamera = &chase.AddComponent<VehicleCamera>();
    chase.SetActive(false);
    GameObject& ai = scene->CreateObject("AIControl");
    ai.AddComponent<AIContoller>().vehicleCamera = carCamera;
    GameObject& control = scene->CreateObject("GameController");
    auto& controller = control.AddComponent<GameController>();
    controller.Players = content::RegisterPlayerPlaceholders();
    controller.startOverride = GameController::StartPlacement{at, yaw};
    Step();
    return *controller.plyr->GetComponent<DriveVehicle>();
  }
  // The player standing at the bike's handle point.
  DriveVehicle& PlayerBeside(const BikeControl& bike) {
    const BikeComponents& parts = *bike.gameObject().GetComponent<BikeComponents>();
    const Transform& handle = parts.handleTrigger->transform();
    return Player(handle.position(), handle.eulerAngles().y);
  }
  void InputFrames(int count) {
    for (int i = 0; i < count; ++i) {
      Input::BeginFrame(Time::kPhysicsStep);
      Step();
    }
  }
  void TapF() {
    Input::SetKey(KeyCode::F, true);
    InputFrames(3);
    Input::SetKey(KeyCode::F, false);
    InputFrames(1);
  }
  // Frames until the machine is in `state` (and, for Idle, has ended); the states seen.
  std::vector<PlayerBikeStatus> RunUntil(DriveVehicle& drive, PlayerBikeStatus state, float seconds) {
    std::vector<PlayerBikeStatus> seen;
    for (int i = 0; i < static_cast<int>(seconds / Time::kPhysicsStep); ++i) {
      InputFrames(1);
      if (seen.empty() || seen.back() != drive.playerBikeStatus) seen.push_back(drive.playerBikeStatus);
      if (drive.playerBikeStatus == state && (state != PlayerBikeStatus::Idle || !drive.gettingOnBike)) break;
    }
    return seen;
  }
  VehicleCamera* carCamera = nullptr;
};

bool Ragdolled(const GameObject& rider) {
  const std::vector<Rigidbody*> bodies = rider.GetComponentsInChildren<Rigidbody>(true);
  if (bodies.empty()) return false;
  for (const Rigidbody* b : bodies)
    if (b->isKinematic()) return false;
  for (const Collider* c : rider.GetComponentsInChildren<Collider>(true))
    if (!c->isTrigger() && !c->enabled()) return false;
  return true;
}

TEST_F(DriveBikeTest, FGetsThePlayerOnRidesTheBikeAndFPutsThemDownAtTheHandle) {
  using S = PlayerBikeStatus;
  Road();
  BikeControl& bike = Bike("StreetBike", VehicleStatus::EmptyOff);
  const BikeComponents& parts = *bike.gameObject().GetComponent<BikeComponents>();
  DriveVehicle& drive = PlayerBeside(bike);
  InputFrames(2);
  TapF();
  ASSERT_TRUE(drive.gettingOnBike);
  EXPECT_TRUE(GlobalConstant::isOnBike);
  EXPECT_FALSE(GlobalConstant::inCar);
  EXPECT_EQ(drive.playerBikeStatus, S::GettingOn) << "at the handle already: straight on to climbing on";
  EXPECT_EQ(RunUntil(drive, S::Sit, 6), (std::vector<S>{S::GettingOn, S::Sit}));
  InputFrames(2);
  EXPECT_EQ(bike.vehicleStatus(), VehicleStatus::Player);
  EXPECT_TRUE(GlobalConstant::isOnVehicle);
  ASSERT_NE(carCamera, nullptr);
  EXPECT_TRUE(carCamera->gameObject().activeSelf());
  EXPECT_EQ(carCamera->target.get(), &bike.gameObject());
  EXPECT_EQ(carCamera->distance, parts.cameraViewSetting.distance);
  EXPECT_EQ(drive.transform().parent(), &parts.sitPoint->transform());

  Input::SetKey(KeyCode::W, true);
  InputFrames(static_cast<int>(3 / Time::kPhysicsStep));
  Input::SetKey(KeyCode::W, false);
  EXPECT_GT(bike.speed, 30) << "the bike takes the player's throttle";
  EXPECT_LT(Distance(drive.transform().position(), parts.sitPoint->transform().position()), 0.01f)
      << "the player rides on the seat";
  Input::SetKey(KeyCode::Space, true);
  InputFrames(static_cast<int>(4 / Time::kPhysicsStep));
  Input::SetKey(KeyCode::Space, false);
  EXPECT_LT(bike.speed, 1);

  TapF();
  EXPECT_EQ(RunUntil(drive, S::Idle, 4), (std::vector<S>{S::GettingOff, S::Idle}));
  EXPECT_FALSE(drive.gettingOnBike);
  EXPECT_FALSE(GlobalConstant::isOnBike);
  EXPECT_FALSE(GlobalConstant::isOnVehicle);
  EXPECT_EQ(drive.transform().parent(), nullptr);
  EXPECT_LT(Distance(drive.transform().position(), parts.handleTrigger->transform().position()), 0.01f);
  EXPECT_EQ(bike.vehicleStatus(), VehicleStatus::EmptyOn);
  EXPECT_FALSE(carCamera->gameObject().activeSelf());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(DriveBikeTest, TakingABikeFromItsAIRiderThrowsTheRiderOffScreamingAndItGoesTenSecondsLater) {
  Road();
  BikeControl& bike = Bike("StreetBike", VehicleStatus::AI, {}, 0, true);
  BikeComponents& parts = *bike.gameObject().GetComponent<BikeComponents>();
  ASSERT_TRUE(parts.driver);
  Ref<GameObject> rider = parts.driver;
  Step(3);
  EXPECT_LT(Distance(rider->transform().position(), parts.sitPoint->transform().position()), 1e-4f)
      << "the rider sits on the seat";
  EXPECT_FALSE(Ragdolled(*rider));

  DriveVehicle& drive = PlayerBeside(bike);
  InputFrames(2);
  TapF();
  RunUntil(drive, PlayerBikeStatus::GettingOn, 3);
  InputFrames(1);
  ASSERT_FALSE(parts.driver) << "thrown off";
  ASSERT_TRUE(rider);
  EXPECT_EQ(rider->transform().parent(), nullptr);
  EXPECT_TRUE(Ragdolled(*rider));
  EXPECT_FALSE(rider->GetComponent<Animator>()->enabled()) << "the physics moves the limbs now";
  const AudioSource* voice = rider->GetComponent<AudioSource>();
  ASSERT_NE(voice, nullptr);
  EXPECT_TRUE(voice->isPlaying()) << "a scream";
  EXPECT_EQ(rider->GetComponentInChildren<BikeRiderDeathController>(true), nullptr)
      << "off the bike, shooting the rider no longer wrecks it";
  EXPECT_GT(rider->transform().position().y, parts.sitPoint->transform().position().y + 0.5f)
      << "thrown up from the seat";
  Seconds(9.5f);
  EXPECT_TRUE(rider);
  Seconds(0.6f);
  EXPECT_FALSE(rider) << "gone ten seconds after the throw";
  EXPECT_TRUE(warnings.empty());
}

TEST_F(DriveBikeTest, AShotRiderWrecksTheBikeAndFallsSilently) {
  Road();
  BikeControl& bike = Bike("StreetBike", VehicleStatus::AI, {}, 0, true);
  BikeComponents& parts = *bike.gameObject().GetComponent<BikeComponents>();
  Ref<GameObject> rider = parts.driver;
  Ref<GameObject> wreck = &bike.gameObject();
  Step();
  // What the player's aim casts: a ray on the default layers, from the side, at the rider.
  const Vec3 chest = parts.sitPoint->transform().position() + Vec3{0, 0.8f, 0};
  const auto aim = Physics::Raycast(chest + Vec3{-10, 0, 0}, {1, 0, 0}, 20);
  ASSERT_TRUE(aim && aim->gameObject) << "the aim finds the rider";
  EXPECT_TRUE(aim->gameObject->CompareTag("Human"));
  auto* hit = aim->gameObject->GetComponent<BikeRiderDeathController>();
  ASSERT_NE(hit, nullptr);
  hit->isDead = true;  // what the aim test does to a rider it shoots
  Step(3);
  EXPECT_FALSE(wreck) << "the bike is destroyed";
  ASSERT_TRUE(rider) << "its rider is not destroyed with it";
  EXPECT_EQ(rider->transform().parent(), nullptr);
  EXPECT_TRUE(Ragdolled(*rider));
  EXPECT_FALSE(rider->GetComponent<AudioSource>()->isPlaying()) << "no scream from a dead rider";
  Seconds(10.1f);
  EXPECT_FALSE(rider);

  // A rider's hit shape that knows no bike says so and does nothing else.
  GameObject& loose = Make("LooseRider");
  loose.AddComponent<BikeRiderDeathController>().isDead = true;
  sky::test::ExpectLog(LogLevel::Warning, "knows no bike");
  Step();
}

TEST_F(DriveBikeTest, ThePlayEndingOnTheBikeDropsTheVisiblePlayerOnceAndLeavesAHiddenOneAlone) {
  Road();
  BikeControl& bike = Bike("StreetBike", VehicleStatus::EmptyOff);
  DriveVehicle& drive = PlayerBeside(bike);
  InputFrames(2);
  TapF();
  RunUntil(drive, PlayerBikeStatus::Sit, 6);
  InputFrames(2);
  ASSERT_EQ(bike.vehicleStatus(), VehicleStatus::Player);
  GameObject& player = drive.gameObject();
  const Animator* animator = player.GetComponentInChildren<Animator>(true);
  ASSERT_NE(animator, nullptr);

  player.SetActive(false);  // as the bike's explosion hides the player
  GlobalConstant::isGameOver = true;
  InputFrames(3);
  EXPECT_TRUE(animator->enabled()) << "a hidden player is left alone";

  player.SetActive(true);
  InputFrames(1);
  EXPECT_FALSE(animator->enabled()) << "the visible player falls";
  EXPECT_TRUE(player.GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(player.transform().parent(), nullptr) << "off the seat";
  player.GetComponentInChildren<Animator>(true)->setEnabled(true);
  InputFrames(3);
  EXPECT_TRUE(animator->enabled()) << "once: the fall is not done again every frame";
}

TEST_F(DriveBikeTest, ThePlayersBikeExplodingHidesThePlayerAndDoesNotTakeThemAlong) {
  Road();
  BikeControl& bike = Bike("StreetBike", VehicleStatus::EmptyOff);
  DriveVehicle& drive = PlayerBeside(bike);
  InputFrames(2);
  TapF();
  RunUntil(drive, PlayerBikeStatus::Sit, 6);
  InputFrames(2);
  ASSERT_EQ(bike.vehicleStatus(), VehicleStatus::Player);
  Ref<GameObject> player = &drive.gameObject();
  Ref<GameObject> wreck = &bike.gameObject();
  bike.gameObject().GetComponent<StatusInGame>()->hp = 0;
  InputFrames(5);
  EXPECT_FALSE(wreck) << "the bike is destroyed";
  EXPECT_TRUE(GlobalConstant::isGameOver);
  ASSERT_TRUE(player) << "the player is not destroyed with the bike";
  EXPECT_FALSE(player->activeSelf()) << "hidden by the explosion";
}

}  // namespace
}  // namespace sky::game::test
