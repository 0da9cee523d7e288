// The target picker: the nearest candidate of its kind to the finder itself, none out of
// range, never the finder's own vehicle, a destroyed candidate gone a frame later, and the
// player helicopter's gun aimed straight at the pick.
#include "engine/physics/box_collider.h"
#include "game/base/status_in_game.h"
#include "game/player/bullet_hitter_controller.h"
#include "game/player/enemy_finder.h"
#include "weapon_fixture.h"

namespace sky::game::test {
namespace {

// Sets boxes around a target finder and checks which one it selects as frames run. Thing makes the
// candidates, optionally under a parent so that one can belong to the finder's own vehicle. The
// finder refreshes its list and its pick during frames, so a test changes the setup, steps, and
// only then reads. The second test also hands the finder to a launcher and checks the direction of
// the shot.
class EnemyFinderTest : public WeaponTest {
 protected:
  GameObject& Thing(const char* name, const char* tag, Vec3 at, Transform* parent = nullptr) {
    GameObject& o = scene->CreateObject(name, parent);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.AddComponent<BoxCollider>();
    return o;
  }
};

TEST_F(EnemyFinderTest, ThePickIsTheCandidateNearestTheFinderNotItsSearchCentre) {
  GameObject& heli = Thing("Heli", "Vehicle", {0, 0, 0});
  GameObject& centre = scene->CreateObject("Nose", &heli.transform());
  centre.transform().setPosition({0, 0, 20});
  EnemyFinder& finder = heli.AddComponent<EnemyFinder>();
  finder.findObjectType = FindObjType::Vehicle;
  // The range is measured from the detection point at z = 20. The finder's own part at z = 9 is 11
  // m from it, in range and rightly tagged, so only its parent rules it out.
  finder.radius = 15;
  finder.detectionPoint = &centre;
  GameObject& nearFinder = Thing("NearFinder", "Vehicle", {0, 0, 8});       // 12 m from the centre
  Thing("NearCentre", "Vehicle", {0, 0, 22});                               // 2 m from the centre
  Thing("Building", "Untagged", {0, 0, 18});
  Thing("OwnPart", "Vehicle", {0, 0, 9}, &heli.transform());                // under the finder's root
  Frames(2);
  ASSERT_EQ(finder.Enemies.size(), 2u);
  // From the finder the distances are 8 m and 22 m; measured from the centre the order would be
  // reversed.
  EXPECT_EQ(finder.SelectedTarget.get(), &nearFinder);

  scene->Destroy(nearFinder);
  Frames(2);
  ASSERT_EQ(finder.Enemies.size(), 1u);
  EXPECT_EQ(finder.SelectedTarget->name(), "NearCentre");

  finder.radius = 0.1f;
  Frames(1);
  EXPECT_FALSE(finder.SelectedTarget) << "nothing in range: none in the same frame";
}

TEST_F(EnemyFinderTest, KindsTakeTheirOwnObjectsAndAHelicopterGunAimsStraightAtThePick) {
  GameObject& target = Thing("Drone", "Untagged", {10, 0, 10});
  // The drone has no telling tag; its components are what make it a flying object.
  target.AddComponent<StatusInGame>();
  target.AddComponent<BulletHitterController>();
  Thing("Fixed", "staticEnemy", {-3, 0, 3});
  WeaponLauncher& gun = MakeLauncher({0, 0, 0}, "HeliGun");
  EnemyFinder& finder = gun.gameObject().AddComponent<EnemyFinder>();
  finder.radius = 30;
  gun.isPlayerHeli = true;
  gun.enemyFinder = &finder;
  gun.Missile = bulletTemplate;
  // A wide spread, so a shot that wrongly used it would miss the line checked below.
  gun.Spread = 50;
  GlobalConstant::ammoCount = 10;
  GlobalConstant::firtFireTime = -1;
  struct Case {
    FindObjType kind;
    const char* picked;
  };
  for (const Case c : {Case{FindObjType::FlyObject, "Drone"}, Case{FindObjType::StaticEnemy, "Fixed"},
                       Case{FindObjType::Human, "none"}}) {
    finder.findObjectType = c.kind;
    Frames(1);
    const std::string got = finder.SelectedTarget ? finder.SelectedTarget->name() : "none";
    EXPECT_EQ(got, c.picked);
  }
  // The loop ended on a kind with no candidate, so the drone has to be picked again before the gun
  // fires.
  finder.findObjectType = FindObjType::FlyObject;
  RunFor(0.3);
  gun.Shoot();
  ASSERT_EQ(gun.shotsFired(), 1);
  const ObjectPool* shot = WeaponSystem::Pool->usedObject.back().get();
  const Vec3 expected = (target.transform().position() - gun.transform().position()).normalized();
  // A dot product above 0.9999 allows less than one degree of error.
  EXPECT_GT(Dot(shot->transform().forward(), expected), 0.9999f) << "no spread on an aimed shot";
  EXPECT_FALSE(GlobalConstant::isFireing) << "a helicopter gun's shot is not the camera's to settle";
}

}  // namespace
}  // namespace sky::game::test
