// Despawn of people and traffic left behind, the spawner's counts (each spawned object
// counted off once, hand-placed people never), the death drop and the hit blood.
#include <map>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "game/base/object_pool.h"
#include "game/base/object_pool_manager.h"
#include "game/base/weapon_system_manager.h"
#include "game/world/ai_vehicle.h"
#include "game/world/create_ai.h"
#include "game/world/death_drop.h"
#include "game/world/destroy_scene_object.h"
#include "tests/game/world/world_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::game::test {
namespace {

using sky::test::ExpectLog;

// People, traffic and pickups are followed from creation to removal, with the manager's counters
// checked on the way. Person raises the human count itself, in place of a spawner, and
// DestroySceneObject lowers it, either by CountOff at a death or when the object goes; whichever
// comes first marks it, so the other changes nothing. Frames runs the distance check against the
// manager's player. The traffic cases add real physics and let the spawner do the counting, while
// the drop cases call DropPickup and SpawnHitBlood directly and need no despawning.
class DespawnTest : public WorldTest {
 protected:
  // A spawned person (counted in the manager's human count) standing at `at`.
  DestroySceneObject& Person(Vec3 at, bool spawned = true) {
    GameObject& o = scene->CreateObject("person");
    o.transform().setPosition(at);
    auto& d = o.AddComponent<DestroySceneObject>();
    // Chooses the human count as the one to lower; left false, the object still despawns but no
    // count changes.
    d.human = spawned;
    // The object that is destroyed on despawn, here the person itself.
    d.myRoot = &o;
    if (spawned) manager->currentHumans += 1;
    return d;
  }
};

TEST_F(DespawnTest, OnlyWhatIsFartherThanClearDistanceFromThePlayerGoes) {
  struct Case {
    const char* what;
    float distance;
    bool isStaticMan, isAuto;
    bool gone;
  };
  const Case cases[] = {
      {"exactly at clearDistance", 150, false, false, false},
      {"just beyond", 150.01f, false, false, true},
      {"a static man far away", 400, true, false, false},
      {"despawning switched off", 400, false, true, false},
  };
  for (const Case& c : cases) {
    // Every row starts from zero, so whatever destroying the last row's survivor did to the count
    // is wiped out.
    manager->currentHumans = 0;
    DestroySceneObject& d = Person({c.distance, 0, 0});
    // The flags are set after the object is built but before its first frame, which is when the
    // distance check reads them.
    d.isStaticMan = c.isStaticMan;
    d.isAuto = c.isAuto;
    Ref<GameObject> object = &d.gameObject();
    Frames(1);
    EXPECT_EQ(!object, c.gone) << c.what;
    EXPECT_EQ(manager->currentHumans, c.gone ? 0 : 1) << c.what;
    if (object) scene->Destroy(*object);
    Frames(1);
  }
}

// At 1000 m the person is far past the limit, but without a player there is nothing to measure
// from, so it stays and stays counted.
TEST_F(DespawnTest, NothingGoesWhileTheManagerHasNoPlayer) {
  manager->player = nullptr;
  Ref<GameObject> far = &Person({1000, 0, 0}).gameObject();
  Frames(3);
  EXPECT_TRUE(far);
  EXPECT_EQ(manager->currentHumans, 1);
}

TEST_F(DespawnTest, ADeadSpawnedPersonIsCountedOffOnceHowEverItGoes) {
  // Killed 140 m away: counted off at the death ...
  DestroySceneObject& corpse = Person({140, 0, 0});
  // A second living person keeps the count above zero, so counting the corpse twice would show as
  // 0 instead of 1.
  Person({10, 0, 0});
  EXPECT_EQ(manager->currentHumans, 2);
  // The static form finds the component on the object and returns true only when this call lowered
  // the count.
  EXPECT_TRUE(DestroySceneObject::CountOff(corpse.gameObject()));
  EXPECT_TRUE(corpse.countedOff());
  EXPECT_EQ(manager->currentHumans, 1);
  // ... and not again when the player leaves the lingering ragdoll behind, nor when it goes.
  Ref<GameObject> body = &corpse.gameObject();
  // From x = -20 the corpse at 140 is 160 m away and goes, while the other person at 10 is only 30
  // m away and stays.
  player->transform().setPosition({-20, 0, 0});
  Frames(2);
  EXPECT_FALSE(body);
  EXPECT_EQ(manager->currentHumans, 1);
  // A second death of the same person counts nothing either.
  DestroySceneObject& twice = Person({5, 0, 0});
  // Person has just raised the count from 1 to 2, and this first call brings it back to 1.
  EXPECT_TRUE(twice.CountOff());
  EXPECT_FALSE(twice.CountOff());
  EXPECT_EQ(manager->currentHumans, 1);
}

TEST_F(DespawnTest, HandPlacedPeopleAreNeverCountedOff) {
  // None of these three belongs to the people below, so a single wrong count-off would show.
  manager->currentHumans = 3;  // three spawned ones elsewhere
  DestroySceneObject& placed = Person({5, 0, 0}, false);
  EXPECT_FALSE(placed.CountOff());
  GameObject& bare = scene->CreateObject("guard");  // no DestroySceneObject at all
  EXPECT_FALSE(DestroySceneObject::CountOff(bare));
  Ref<GameObject> far = &Person({500, 0, 0}, false).gameObject();
  Frames(1);
  EXPECT_FALSE(far);  // despawned all the same
  EXPECT_EQ(manager->currentHumans, 3);
}

TEST_F(DespawnTest, AVehicleDestroyedByAnythingElseIsCountedOffOnce) {
  GameObject& car = scene->CreateObject("AIVehicle");
  auto& d = car.AddComponent<DestroySceneObject>();
  d.vehicle = true;
  d.myRoot = &car;
  manager->currentVehicles = 4;
  // No distance check is involved: the destruction itself must lower the vehicle count, from 4 to
  // 3.
  scene->Destroy(car);  // an explosion, the spawner taking it away
  Frames(1);
  EXPECT_EQ(manager->currentVehicles, 3);
}

TEST_F(DespawnTest, WithoutMyRootTheObjectItselfGoesWithALogLine) {
  ExpectLog(LogLevel::Warning, "no myRoot; the object itself goes");
  GameObject& root = scene->CreateObject("root");
  // Hung under a root so the fallback can be told apart: the component's own object goes, not the
  // top of its hierarchy.
  GameObject& part = scene->CreateObject("part", &root.transform());
  part.transform().setPosition({300, 0, 0});
  auto& d = part.AddComponent<DestroySceneObject>();
  d.human = true;
  manager->currentHumans = 1;
  Ref<GameObject> partRef = &part, rootRef = &root;
  Frames(1);
  EXPECT_FALSE(partRef);
  EXPECT_TRUE(rootRef);
  EXPECT_EQ(manager->currentHumans, 0);
}

class SpawnedTrafficTest : public WorldTest {
 protected:
  SpawnedTrafficTest() { scene->AddSystem(&physics); }
  // The physics member is destroyed before the base class and its scene, so the scene is emptied
  // and the system taken out of it first; otherwise the scene would keep a pointer to a dead
  // system.
  ~SpawnedTrafficTest() override {
    scene->Clear();
    scene->RemoveSystem(&physics);
  }
  PhysicsSystem physics;
};

TEST_F(SpawnedTrafficTest, TheSpawnersCarsDespawnAndAreCountedOffOnce) {
  GameObject& ground = scene->CreateObject("ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().setSize({400, 1, 400});
  Node& a = Waypoint("Node1", {0, 1, 0});
  Node& b = Waypoint("Node2", {0, 1, 20});
  Link(a, b);
  // The template puts on only AIVehicle, so the DestroySceneObject found further down was added
  // while spawning.
  manager->vehicleTemplates = {[](Scene& s, Vec3 at, float) -> GameObject& {
    GameObject& car = s.CreateObject("car");
    car.transform().setPosition(at);
    car.AddComponent<AIVehicle>();
    return car;
  }};
  auto& spawner = scene->CreateObject("CreateAI").AddComponent<CreateAI>();
  spawner.createVehicles = false;  // one car, by hand
  spawner.AICScript = manager;
  // No frame has run yet, so the ground's new position is passed to the physics by hand before the
  // spawner is called.
  Physics::SyncTransforms();
  spawner.InstantiateVehicle(a.gameObject());
  ASSERT_TRUE(spawner.AiVehicleCreated);
  GameObject& car = *spawner.AiVehicleCreated;
  auto* despawn = car.GetComponent<DestroySceneObject>();
  ASSERT_NE(despawn, nullptr);
  EXPECT_TRUE(despawn->vehicle);
  EXPECT_FALSE(despawn->human);
  EXPECT_EQ(despawn->myRoot.get(), &car);
  // The spawner raised this count itself, unlike Person, where the test does it.
  EXPECT_EQ(manager->currentVehicles, 1);
  // Left 200 m behind: gone, and counted off once.
  player->transform().setPosition({0, 0, 220});
  Frames(2);
  EXPECT_FALSE(spawner.AiVehicleCreated);
  EXPECT_EQ(manager->currentVehicles, 0);
}

class DeathDropTest : public WorldTest {
 protected:
  DeathDropTest() {
    // Order matters: the first template is the common drop and the ones after it share the rare
    // branch.
    for (const char* name : {"money", "health", "stamina"})
      items.push_back(templates::Register(std::string("drop ") + name, [](GameObject&) {}));
  }
  ~DeathDropTest() override { templates::Clear(); }
  // How often each template dropped in `draws` deaths.
  std::map<std::string, int> Tally(const std::vector<const Template*>& from, int draws) {
    // A fixed seed makes every tally repeatable, so the tolerances below cannot fail by chance
    // from run to run.
    RandomStream random(11);
    std::map<std::string, int> tally;
    for (int i = 0; i < draws; ++i) {
      GameObject* drop = DropPickup(*scene, from, {1, 0, 2}, Quat::identity(), random);
      // A drop carries its template's registered name, which serves as the key; a null result is
      // tallied as "nothing".
      ++tally[drop ? drop->name() : "nothing"];
      if (drop) {
        EXPECT_EQ(drop->transform().position(), (Vec3{1, 0, 2}));
        scene->Destroy(*drop);
      }
    }
    Frames(1);
    return tally;
  }
  std::vector<const Template*> items;
};

TEST_F(DeathDropTest, SeventyInAHundredDropTheCommonItemTheRestOneOfTheRareOnes) {
  auto tally = Tally(items, 3000);
  // Of 3000 draws 70% is 2100; the remaining 900 split evenly over two rare items give 450 each.
  EXPECT_NEAR(tally["drop money"], 2100, 100);
  EXPECT_NEAR(tally["drop health"], 450, 60);
  EXPECT_NEAR(tally["drop stamina"], 450, 60);
  EXPECT_EQ(tally["nothing"], 0);
}

TEST_F(DeathDropTest, ASingleTemplateDropsNothingInTheRareBranchAndNoneDropsNothing) {
  auto single = Tally({items[0]}, 1000);
  EXPECT_NEAR(single["drop money"], 700, 50);
  // With no rare item to choose from, the 30% branch yields nothing rather than falling back on
  // the common one: 300 of 1000.
  EXPECT_NEAR(single["nothing"], 300, 50);
  EXPECT_EQ(Tally({}, 20)["nothing"], 20);
  // Null entries are not spawned in either branch, so all 200 draws come out empty.
  EXPECT_EQ(Tally({nullptr, nullptr}, 200)["nothing"], 200);
}

TEST_F(DeathDropTest, HitBloodComesFromThePoolAtTheFirstChildForOneSecond) {
  const Template* blood = templates::Register("blood", [](GameObject& o) { o.AddComponent<ObjectPool>(); });
  GameObject& person = scene->CreateObject("person");
  GameObject& hips = scene->CreateObject("Body", &person.transform());
  hips.transform().setPosition({0, 1, 3});
  // No pool yet: nothing.
  EXPECT_EQ(SpawnHitBlood(person, blood), nullptr);
  GameObject& services = scene->CreateObject("WeaponSystem");
  services.AddComponent<ObjectPoolManager>();
  services.AddComponent<WeaponSystemManager>();
  EXPECT_EQ(SpawnHitBlood(person, nullptr), nullptr);
  // The blood is placed at the first child, so an object without children gets none.
  EXPECT_EQ(SpawnHitBlood(hips, blood), nullptr);  // no first child
  GameObject* drop = SpawnHitBlood(person, blood);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->transform().position(), (Vec3{0, 1, 3}));
  Frames(50);  // 0.83 s
  EXPECT_TRUE(drop->activeSelf());
  // 70 frames at 60 a second make 1.17 s, past the one second; the drop is switched off, not
  // destroyed, so the plain pointer can still be read.
  Frames(20);
  EXPECT_FALSE(drop->activeSelf());  // back in the pool after 1 s
}

}  // namespace
}  // namespace sky::game::test
