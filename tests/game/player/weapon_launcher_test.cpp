// The launcher's shot: the first-shot countdown, the fire-rate gate, the shared
// ammunition, the clip and its reload, outlets, and enemy guns that hurt the player as
// they fire.
#include <cmath>

#include "engine/physics/box_collider.h"
#include "game/player/mover_bullet.h"
#include "weapon_fixture.h"

namespace sky::game::test {
namespace {

// Runs launchers in a live scene and reads the outcome from the shot counter, the clip, pooled
// records and the static GlobalConstant values. Sustained fire goes through Hold, which makes one
// attempt per frame and leaves the launcher's own gates to decide which attempts become shots; the
// enemy gun cases call Shoot directly at a chosen moment. GlobalConstant outlives a scene, so
// tests set the ammunition, countdown or health they depend on before firing. A loop that swaps
// the scene must call MakeServices again, since the fixture's constructor did so only once.
class WeaponLauncherTest : public WeaponTest {};

TEST_F(WeaponLauncherTest, HeldFireWaitsForTheFirstShotThenFiresEveryTwoFireRatesAndReloadsAnEmptyClip) {
  GlobalConstant::ammoCount = 150;
  MakeMainCamera({0, 1, -5}, {});
  WeaponLauncher& gun = MakeLauncher();
  gun.FireRate = 0.1f;
  gun.Ammo = gun.AmmoMax = 10;
  gun.ReloadTime = 1;
  Hold(gun);
  Frames(1);  // starts
  const double start = Time::time();
  // Long enough to see past the reload: 0.8 s of countdown, nine gaps of 0.2 s and 1 s of
  // reloading make 3.6 s, plus about a frame per gap, so the eleventh shot still falls inside 4.2
  // s.
  std::vector<double> shots = ShotTimes(gun, 4.2);
  ASSERT_GE(shots.size(), 10u);
  // The countdown of 0.8 s runs down by the frame time of each attempt.
  EXPECT_NEAR(shots[0] - start, 0.8, 2 * kFrame);
  // Stops at the tenth shot because the next gap contains the reload. The tolerance of half a
  // frame pins the gap to two fire rates plus exactly one frame.
  for (size_t i = 1; i < 10; ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.2 + kFrame, kFrame / 2) << "shot " << i;
  EXPECT_EQ(GlobalConstant::ammoCount, 150 - static_cast<int>(shots.size()));
  EXPECT_TRUE(GlobalConstant::runOnFire);

  // The clip ran out at the tenth shot: the next one leaves a reload later.
  ASSERT_GT(shots.size(), 10u);
  EXPECT_NEAR(shots[10] - shots[9], 1.0, 2.5 * kFrame);
  // Shots after the tenth come from the refilled clip: 12 shots in all would leave 10 - 2 = 8.
  EXPECT_EQ(gun.Ammo, gun.AmmoMax - static_cast<int>(shots.size() - 10));
}

TEST_F(WeaponLauncherTest, TheReloadShowsForItsTimeAndAZeroReloadTimeIsInstant) {
  GlobalConstant::ammoCount = 150;
  GlobalConstant::firtFireTime = -1;
  for (float reload : {1.5f, 0.0f}) {
    SCOPED_TRACE(reload);
    MakeMainCamera({0, 1, -5}, {});  // a launcher's routine waits for the main camera
    WeaponLauncher& gun = MakeLauncher();
    gun.Ammo = 0;
    gun.ReloadTime = reload;
    Frames(2);
    EXPECT_TRUE(GlobalConstant::isReloadingTime);
    // A zero ReloadTime is the risky case here: progress taken as a fraction of it would divide by
    // zero and give NaN or infinity.
    EXPECT_TRUE(std::isfinite(gun.ReloadingProcess));
    if (reload > 0) {
      // Brackets the end of the reload: 1.4 s after the first two frames it must still run, and
      // the further 0.15 s carries it past 1.5 s.
      RunFor(reload - 0.1);
      EXPECT_TRUE(GlobalConstant::isReloadingTime) << "still reloading";
      EXPECT_GT(gun.ReloadingProcess, 0.0f);
    }
    RunFor(0.15);
    EXPECT_FALSE(GlobalConstant::isReloadingTime);
    EXPECT_EQ(gun.Ammo, gun.AmmoMax);
    FreshScene();
    MakeServices();
  }
}

TEST_F(WeaponLauncherTest, WithoutAmmunitionNothingFiresAndTheOutOfAmmoStateShows) {
  struct Case {
    bool launcher;
    bool logs;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.launcher ? "rocket launcher" : "gun");
    // The counter this weapon draws on is empty while the other holds 5, so a launcher that read
    // the wrong one would fire and fail the test.
    GlobalConstant::ammoCount = c.launcher ? 5 : 0;
    GlobalConstant::luncerAmo = c.launcher ? 0 : 5;
    GlobalConstant::isAmmoOut = false;
    GlobalConstant::firtFireTime = -1;
    WeaponLauncher& gun = MakeLauncher();
    gun.isLuncher = c.launcher;
    gun.Missile = bulletTemplate;
    Hold(gun);
    std::vector<std::string> infos;
    log::Sink previous = log::SetSink([&](LogLevel level, std::string_view text) {
      if (level == LogLevel::Info) infos.emplace_back(text);
    });
    RunFor(1);
    // The sink writes to infos by reference, so the previous one goes back before infos leaves
    // scope.
    log::SetSink(previous);
    EXPECT_EQ(gun.shotsFired(), 0);
    EXPECT_TRUE(GlobalConstant::isAmmoOut);
    EXPECT_EQ(gun.Ammo, 10) << "the clip is not touched";
    EXPECT_EQ(!infos.empty() && infos.back() == "isnotLuncher", c.logs);
    FreshScene();
    MakeServices();
  }
}

TEST_F(WeaponLauncherTest, ShotsTakeTheOutletsInTurnAndShellsLeaveFromTheirOwnOutlets) {
  GlobalConstant::ammoCount = 100;
  GlobalConstant::firtFireTime = -1;
  WeaponLauncher& gun = MakeLauncher();
  GameObject& left = scene->CreateObject("Left");
  left.transform().setPosition({-1, 0, 0});
  GameObject& right = scene->CreateObject("Right");
  right.transform().setPosition({1, 0, 0});
  GameObject& ejector = scene->CreateObject("Ejector");
  ejector.transform().setPosition({0, 3, 0});
  gun.MissileOuter = {&left, &right};
  gun.ShellOuter = {&ejector};
  gun.Missile = bulletTemplate;
  gun.Shell = templates::Register("WeaponTestShell", [](GameObject& o) { o.AddComponent<ObjectPool>(); });
  gun.Spread = 0;
  Hold(gun);
  std::vector<float> spawnedX, shellY;
  ObjectPoolManager* pool = WeaponSystem::Pool.get();
  size_t seen = 0;
  while (gun.shotsFired() < 4) {
    Frames(1);
    // The pool appends a record only when it makes a new copy, so seen walks each copy once and
    // reused ones add no entry.
    for (; seen < pool->usedObject.size(); ++seen) {
      // positionTemp keeps the spawn point, so a bullet that has already flown on still tells
      // which outlet it left from.
      const ObjectPool* record = pool->usedObject[seen].get();
      if (record->SourceTemplate == bulletTemplate)
        spawnedX.push_back(record->positionTemp.x);
      else
        shellY.push_back(record->positionTemp.y);
    }
  }
  ASSERT_GE(spawnedX.size(), 2u) << "pooled bullets are reused only after their second";
  EXPECT_FLOAT_EQ(spawnedX[0], -1);
  EXPECT_FLOAT_EQ(spawnedX[1], 1);
  ASSERT_FALSE(shellY.empty());
  for (float y : shellY) EXPECT_FLOAT_EQ(y, 3) << "one shell outlet: every shell leaves from it";
}

class EnemyGunTest : public WeaponTest {
 protected:
  EnemyGunTest() {
    player = &scene->CreateObject("Player");
    player->setTag("Player");
    player->transform().setPosition({0, 0, 10});
    scene->CreateObject("Body", &player->transform());  // the first child: the blood anchor
  }
  WeaponLauncher& EnemyGun() {
    WeaponLauncher& gun = MakeLauncher({0, 0, 0}, "EnemyGun");
    gun.isAIWeapon = true;
    gun.TargetTag = {"Player"};
    gun.NumBullet = 3;
    gun.Missile = bulletTemplate;
    return gun;
  }
  // Owned by the scene; the pointer must not be used once a test has destroyed the player.
  GameObject* player = nullptr;
};

TEST_F(EnemyGunTest, EachProjectileHurtsAPlayerOnFootOrOnABikeButNotInACar) {
  struct Case {
    const char* where;
    bool onVehicle, onBike;
    float left;
  };
  // A bike sets both flags, so onVehicle alone must not shield the player. Three projectiles at 2
  // damage each take health from 10 to 4.
  for (const Case c : {Case{"on foot", false, false, 4}, Case{"in a car", true, false, 10},
                       Case{"on a bike", true, true, 4}}) {
    SCOPED_TRACE(c.where);
    GlobalConstant::playerHealth = 10;
    GlobalConstant::isOnVehicle = c.onVehicle;
    GlobalConstant::isOnBike = c.onBike;
    GlobalConstant::firtFireTime = 0.8f;  // the player's countdown does not hold enemies back
    WeaponLauncher& gun = EnemyGun();
    RunFor(0.2);  // past the fire-rate gate
    gun.Shoot();
    EXPECT_EQ(gun.shotsFired(), 1);
    // No frame runs between Shoot and this check, so the damage comes from firing itself and not
    // from a projectile's impact.
    EXPECT_FLOAT_EQ(GlobalConstant::playerHealth, c.left);
    EXPECT_LT(GlobalConstant::firtFireTime, 0.8f) << "every attempt counts the shared countdown down";
    scene->Destroy(gun.gameObject());
    Frames(1);
  }
}

TEST_F(EnemyGunTest, AGunWithNoTargetHoldsFireAndFindsOneLater) {
  scene->Destroy(*player);
  Frames(1);
  WeaponLauncher& gun = EnemyGun();
  RunFor(0.2);
  gun.Shoot();
  EXPECT_EQ(gun.shotsFired(), 0) << "nothing to shoot at";
  GameObject& late = scene->CreateObject("Player");
  late.setTag("Player");
  late.transform().setPosition({0, 0, 5});
  scene->CreateObject("Body", &late.transform());
  // The finder answers with what its last refresh found, so a frame has to pass before the
  // newcomer can be targeted.
  Frames(1);
  GlobalConstant::playerHealth = 100;
  gun.Shoot();
  EXPECT_EQ(gun.shotsFired(), 1);
  EXPECT_FLOAT_EQ(GlobalConstant::playerHealth, 94);

  // A target on the muzzle has no direction: the projectiles leave along the gun, not NaN.
  late.transform().setPosition(gun.transform().position());
  RunFor(0.5);
  gun.Shoot();
  // The pool's list also holds the earlier shot's projectiles, so both shots are checked.
  for (const Ref<ObjectPool>& record : WeaponSystem::Pool->usedObject) {
    const Quat q = record->transform().rotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  }
}

}  // namespace
}  // namespace sky::game::test
