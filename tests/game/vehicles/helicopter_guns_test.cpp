// The helicopter's guns as the city builds them, on a street: with the pilot seated (its
// weapon object shown) V fires at the nearest car ahead and below, which loses hit points
// and ammunition is spent, while a car behind the helicopter is neither picked nor hit; the
// player's own guns, put away, stay silent in the helicopter.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/base/finder_pool.h"
#include "game/base/object_pool_manager.h"
#include "game/base/status_in_game.h"
#include "game/base/weapon_system_manager.h"
#include "game/player/enemy_finder.h"
#include "game/player/gun_handdle.h"
#include "game/player/weapon_controller.h"
#include "game/player/weapon_launcher.h"
#include "tests/game/vehicles/air_fixture.h"

namespace sky::game::test {
namespace {

class HelicopterGunsTest : public AirTest {
 protected:
  HelicopterGunsTest() {
    // The shared pool and finder the launchers look for.
    GameObject& services = scene->CreateObject("WeaponSystem");
    services.AddComponent<ObjectPoolManager>();
    services.AddComponent<FinderPool>();
    services.AddComponent<WeaponSystemManager>();
    Street();
  }
  ~HelicopterGunsTest() override { Input::SetKey(KeyCode::V, false); }
  // The helicopter on the street facing +z, the pilot seated and its guns shown.
  GameObject& Piloted() {
    HelicopterController& heli = Helicopter();
    Step(5);
    Seat(heli.gameObject(), true);
    heli.gameObject().GetComponent<CarComponents>()->HeliWeapon->SetActive(true);
    return heli.gameObject();
  }
  static float Hp(const VehicleControl& car) { return car.gameObject().GetComponent<StatusInGame>()->hp; }
};

TEST_F(HelicopterGunsTest, VFiresAtTheNearestCarAheadWhichLosesHitPointsAndACarBehindIsLeftAlone) {
  VehicleControl& ahead = Car("SportsCar", VehicleStatus::EmptyOn, {0, kStreet, 35});
  VehicleControl& behind = Car("SportsCar", VehicleStatus::EmptyOn, {0, kStreet, -25});
  GameObject& heli = Piloted();
  GlobalConstant::ammoCount = 100;
  Input::SetKey(KeyCode::V, true);
  InputFrames(80);  // the first shot waits 0.8 s, then one leaves every 0.2 s
  const auto* finder = heli.GetComponentInChildren<EnemyFinder>(true);
  ASSERT_NE(finder, nullptr);
  EXPECT_EQ(finder->SelectedTarget.get(), &ahead.gameObject());
  InputFrames(40);
  Input::SetKey(KeyCode::V, false);
  InputFrames(25);
  const auto* gun = heli.GetComponentInChildren<WeaponLauncher>(true);
  ASSERT_NE(gun, nullptr);
  EXPECT_GE(gun->shotsFired(), 2);
  EXPECT_EQ(GlobalConstant::ammoCount, 100 - gun->shotsFired());
  EXPECT_LT(Hp(ahead), 100.0f) << "hit";
  EXPECT_EQ(Hp(behind), 100.0f);
}

TEST_F(HelicopterGunsTest, WithTheHelicopterEmptyOrItsGunsPutAwayVFiresNothing) {
  Car("SportsCar", VehicleStatus::EmptyOn, {0, kStreet, 35});
  HelicopterController& heli = Helicopter();
  Step(5);
  GlobalConstant::ammoCount = 100;
  // The player's own hand gun, hidden while in the helicopter, on a trigger of its own.
  GameObject& player = Make("Player");
  GameObject& hand = Make("Hand", {}, &player.transform());
  auto& own = hand.AddComponent<WeaponController>();
  own.isPlayer = true;
  auto& pistol = Make("Pistol", {}, &hand.transform()).AddComponent<WeaponLauncher>();
  own.WeaponLists.emplace_back(&pistol);
  player.AddComponent<GunHanddle>();
  Step(1);
  hand.SetActive(false);
  GlobalConstant::IsPlayerInHeli = true;
  Input::SetKey(KeyCode::V, true);
  InputFrames(100);
  EXPECT_EQ(pistol.shotsFired(), 0) << "the put-away gun";
  EXPECT_EQ(heli.gameObject().GetComponentInChildren<WeaponLauncher>(true)->shotsFired(), 0)
      << "the helicopter's guns are hidden until the pilot sits";
  EXPECT_EQ(GlobalConstant::ammoCount, 100);
}

}  // namespace
}  // namespace sky::game::test
