// The player's car get-in machine on a small scene (a road, a parked car, the player as
// the game spawns it): F walks the player in through every state to the seat, hands the
// car the controls, ignores other handles while riding, and F again puts the player back
// on foot at the handle point with the car left switched on.
#include "game/vehicles/drive_vehicle.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/player_placeholders.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/template.h"
#include "game/base/finder_pool.h"
#include "game/base/object_pool_manager.h"
#include "game/base/weapon_system_manager.h"
#include "game/vehicles/car_components.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace sky::game::test {
namespace {

class DriveVehicleTest : public VehicleTest {
 protected:
  DriveVehicle& Player(Vec3 at) {
    // What the gameplay scene gives the player: a main camera for its motor to steer by,
    // and the shared pool and finder its guns look for.
    GameObject& camera = scene->CreateObject("MainCamera");
    camera.setTag("MainCamera");
    camera.AddComponent<Camera>();
    GameObject& services = scene->CreateObject("WeaponSystem");
    services.AddComponent<ObjectPoolManager>();
    services.AddComponent<FinderPool>();
    services.AddComponent<WeaponSystemManager>();
    const std::vector<const Template*> players = content::RegisterPlayerPlaceholders();
    GameObject& player = scene->Spawn(*players.front(), at, Quat::identity());
    return *player.GetComponent<DriveVehicle>();
  }
  // Runs frames until the machine is in `state` (or `seconds` pass); the states seen on
  // the way, each once.
  std::vector<PlayerCarStatus> RunUntil(DriveVehicle& drive, PlayerCarStatus state, float seconds) {
    std::vector<PlayerCarStatus> seen;
    for (int i = 0; i < static_cast<int>(seconds / Time::kPhysicsStep); ++i) {
      InputFrames(1);
      if (seen.empty() || seen.back() != drive.playerCarStatus) seen.push_back(drive.playerCarStatus);
      if (drive.playerCarStatus == state && (state != PlayerCarStatus::Idle || !drive.gettingOnCar)) break;
    }
    return seen;
  }
  // Frames with input latched as the game's frame does.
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
};

TEST_F(DriveVehicleTest, FInSitsThePlayerThroughEveryStateAndFOutPutsThemDownAtTheHandle) {
  using S = PlayerCarStatus;
  Road();
  VehicleControl& car = Car("SmallCar", VehicleStatus::EmptyOff);
  const CarComponents& parts = *car.gameObject().GetComponent<CarComponents>();
  const Vec3 handle = parts.handleTrigger->transform().position();
  DriveVehicle& drive = Player(handle + Vec3{-0.6f, 0, 0.3f});
  Step(10);
  ASSERT_FALSE(drive.gettingOnCar);

  TapF();
  ASSERT_TRUE(drive.gettingOnCar) << "the handle volume took the request";
  const std::vector<S> in = RunUntil(drive, S::Sit, 10);
  EXPECT_EQ(in, (std::vector<S>{S::Idle, S::OpenDoor, S::inCar, S::RollDoor, S::Sit}));
  Step(5);
  EXPECT_EQ(car.AIVScript->vehicleStatus, VehicleStatus::Player);
  EXPECT_TRUE(GlobalConstant::isOnVehicle);
  EXPECT_TRUE(GlobalConstant::inCar);
  EXPECT_EQ(drive.transform().parent(), &parts.sitPoint->transform());
  EXPECT_LT(Distance(drive.transform().position(), parts.sitPoint->transform().position()), 0.01f);
  EXPECT_TRUE(drive.GetComponent<Rigidbody>()->isKinematic());

  // Riding past another car's handle takes nothing from it.
  VehicleControl& other = Car("Taxi", VehicleStatus::EmptyOff, {8, 0, 0});
  Step();
  Collider* otherHandle = other.gameObject().GetComponent<CarComponents>()->handleTrigger->GetComponent<Collider>();
  Input::SetKey(KeyCode::F, false);
  drive.OnTriggerStay(*otherHandle);
  EXPECT_EQ(drive.m_AIVehicle.get(), car.AIVScript.get());
  EXPECT_EQ(other.AIVScript->vehicleStatus, VehicleStatus::EmptyOff);

  TapF();
  const std::vector<S> out = RunUntil(drive, S::Idle, 10);
  EXPECT_EQ(out, (std::vector<S>{S::OutCar, S::CloseDoor, S::Idle}));
  EXPECT_FALSE(drive.gettingOnCar);
  EXPECT_EQ(drive.transform().parent(), nullptr);
  EXPECT_LT(Distance(drive.transform().position(), handle), 0.05f);
  EXPECT_EQ(car.AIVScript->vehicleStatus, VehicleStatus::EmptyOn);
  EXPECT_FALSE(GlobalConstant::isOnVehicle);
  EXPECT_FALSE(drive.GetComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(drive.GetComponent<CapsuleCollider>()->enabled());
  EXPECT_NEAR(parts.door->transform().localRotation().eulerAngles().y, 0, 0.5f) << "the door is shut";
}

TEST_F(DriveVehicleTest, EjectedBeforeItsCarIsDestroyedThePlayerLivesOnFoot) {
  Road();
  VehicleControl& car = Car("SmallCar", VehicleStatus::EmptyOff);
  const Vec3 handle = car.gameObject().GetComponent<CarComponents>()->handleTrigger->transform().position();
  DriveVehicle& drive = Player(handle + Vec3{-0.6f, 0, 0});
  Step(10);
  TapF();
  RunUntil(drive, PlayerCarStatus::Sit, 10);
  ASSERT_EQ(drive.playerCarStatus, PlayerCarStatus::Sit);
  const Ref<GameObject> player = &drive.gameObject();
  drive.EjectFromCar();
  scene->Destroy(car.gameObject());
  Step(2);
  ASSERT_TRUE(player) << "the player was not destroyed with the car";
  EXPECT_EQ(player->transform().parent(), nullptr);
  const Vec3 at = player->transform().position();
  EXPECT_LT(Distance(Vec3{at.x, 0, at.z}, Vec3{handle.x, 0, handle.z}), 0.01f) << "put down at the handle";
  EXPECT_NEAR(at.y, handle.y, 0.1f);
  EXPECT_FALSE(GlobalConstant::isOnVehicle);
  EXPECT_FALSE(player->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(DriveVehicleTest, ACarBlowingUpWithThePlayerSeatedPutsThePlayerOutBeforeTheGameOver) {
  Road();
  VehicleControl& car = Car("SmallCar", VehicleStatus::EmptyOff);
  const Vec3 handle = car.gameObject().GetComponent<CarComponents>()->handleTrigger->transform().position();
  DriveVehicle& drive = Player(handle + Vec3{-0.6f, 0, 0});
  Step(10);
  TapF();
  RunUntil(drive, PlayerCarStatus::Sit, 10);
  ASSERT_EQ(drive.playerCarStatus, PlayerCarStatus::Sit);
  const Ref<GameObject> player = &drive.gameObject();
  Step(5);
  ASSERT_EQ(car.AIVScript->vehicleStatus, VehicleStatus::Player);
  const Ref<GameObject> root = &car.gameObject();
  car.AIVScript->status->hp = 0;
  Step(3);
  EXPECT_FALSE(root) << "the car is gone";
  ASSERT_TRUE(player) << "the player was not destroyed with the car";
  EXPECT_EQ(player->transform().parent(), nullptr);
  EXPECT_FALSE(player->activeSelf()) << "hidden until the game-over panel";
  EXPECT_FALSE(drive.gettingOnCar);
  EXPECT_FALSE(GlobalConstant::isOnVehicle);
  EXPECT_TRUE(GlobalConstant::isGameOver);
}

}  // namespace
}  // namespace sky::game::test
