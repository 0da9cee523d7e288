// The weapon controller and the player's trigger: switching through the owned guns or
// every launcher, indices the launcher list does not have, the on-screen fire button
// reaching only the player's guns, and the first-shot delay of a held and a released V.
#include "game/base/data.h"
#include "game/player/gun_handdle.h"
#include "game/player/weapon_controller.h"
#include "weapon_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::game::test {
namespace {

class WeaponControllerTest : public WeaponTest {
 protected:
  // A character with `count` launchers under its controller, and its trigger on the root.
  WeaponController& Arm(int count, bool player = true, bool trigger = true) {
    GameObject& root = scene->CreateObject(player ? "Player" : "Enemy");
    GameObject& hand = scene->CreateObject("Hand", &root.transform());
    WeaponController& weapons = hand.AddComponent<WeaponController>();
    weapons.isPlayer = player;
    for (int i = 0; i < count; ++i) {
      GameObject& gun = scene->CreateObject("Gun" + std::to_string(i), &hand.transform());
      weapons.WeaponLists.emplace_back(&gun.AddComponent<WeaponLauncher>());
    }
    if (player && trigger) root.AddComponent<GunHanddle>();
    return weapons;
  }
  int Shots(const WeaponController& weapons) const {
    int n = 0;
    for (const Ref<WeaponLauncher>& l : weapons.WeaponLists) n += l->shotsFired();
    return n;
  }
};

TEST_F(WeaponControllerTest, SwitchingStepsThroughTheOwnedGunsInFreePlayAndEveryGunInTheShootingMode) {
  Data::Instance().SetPurchasedItemList({0, 3});
  WeaponController& weapons = Arm(4);
  Frames(1);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    weapons.SwitchWeapon();
    seen.push_back(GlobalConstant::CurrrentGun);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 0, 3, 0}));
  EXPECT_TRUE(weapons.WeaponLists[0]->OnActive);
  EXPECT_FALSE(weapons.WeaponLists[3]->OnActive);

  GlobalConstant::isShootingMode = true;
  seen.clear();
  for (int i = 0; i < 4; ++i) {
    weapons.SwitchWeapon();
    seen.push_back(GlobalConstant::CurrrentGun);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(WeaponControllerTest, GunIndicesTheLauncherListLacksFallBackToTheFirstGun) {
  sky::test::ExpectLog(LogLevel::Warning, "WeaponController: no launcher for gun 7; gun 0 taken");
  Data::Instance().SetPurchasedItemList({0, 7});  // a gun bought that this character has no launcher for
  WeaponController& weapons = Arm(2);
  Frames(1);
  weapons.SwitchWeapon();
  EXPECT_EQ(GlobalConstant::CurrrentGun, 0);
  EXPECT_EQ(weapons.CurrentWeapon, 0);
  EXPECT_TRUE(LoggedContaining("no launcher for gun 7"));
  logged.clear();

  Data::Instance().SetPurchasedItemList({9});
  GlobalConstant::isChangeControllToFire = true;
  Frames(1);
  EXPECT_EQ(weapons.CurrentWeapon, 0);
  weapons.LaunchWeapon(5);  // an enemy's request past the list
  EXPECT_EQ(weapons.CurrentWeapon, 0);

  WeaponController& unarmed = Arm(0, false);
  Frames(1);
  unarmed.LaunchWeapon(0);
  unarmed.SwitchWeapon();
  EXPECT_EQ(unarmed.current(), nullptr);
}

TEST_F(WeaponControllerTest, TheOnScreenFireButtonFiresOnlyThePlayersGuns) {
  GlobalConstant::ammoCount = 100;
  GlobalConstant::firtFireTime = -100;
  GlobalConstant::playerHealth = 100;
  // Without the trigger, whose released V would hold the first-shot countdown up.
  WeaponController& player = Arm(1, true, false);
  WeaponController& enemy = Arm(1, false);
  enemy.WeaponLists[0]->isAIWeapon = true;
  enemy.WeaponLists[0]->TargetTag = {"Player"};
  scene->FindObjectByName("Player")->setTag("Player");
  GameControl::isShooting = true;
  RunFor(1);
  GameControl::isShooting = false;
  EXPECT_GT(Shots(player), 0);
  EXPECT_EQ(Shots(enemy), 0);
  EXPECT_FLOAT_EQ(GlobalConstant::playerHealth, 100) << "no enemy fired";
}

TEST_F(WeaponControllerTest, VHeldInShootControlFiresAfterTheFirstShotDelayAndAReleaseRestoresIt) {
  GlobalConstant::ammoCount = 100;
  WeaponController& weapons = Arm(1);
  WeaponLauncher& gun = *weapons.WeaponLists[0];
  gun.FireRate = 0.1f;

  Input::SetKey(KeyCode::V, true);
  RunFor(1);
  EXPECT_EQ(gun.shotsFired(), 0) << "fists up: V fires nothing";
  Input::SetKey(KeyCode::V, false);
  Frames(1);

  GlobalConstant::isShootControlOn = true;
  Input::SetKey(KeyCode::V, true);
  RunFor(0.5);
  Input::SetKey(KeyCode::V, false);
  Frames(1);
  EXPECT_EQ(gun.shotsFired(), 0) << "a tap shorter than the countdown";
  EXPECT_FLOAT_EQ(GlobalConstant::firtFireTime, GunHanddle::kFirstShotDelay);

  Input::SetKey(KeyCode::V, true);
  RunFor(0.75);
  EXPECT_EQ(gun.shotsFired(), 0);
  RunFor(0.1);
  EXPECT_EQ(gun.shotsFired(), 1);
  EXPECT_EQ(GlobalConstant::ammoCount, 99);
  Input::SetKey(KeyCode::V, false);
  Frames(1);
  EXPECT_FLOAT_EQ(GlobalConstant::firtFireTime, GunHanddle::kFirstShotDelay);
}

}  // namespace
}  // namespace sky::game::test
