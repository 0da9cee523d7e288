// The city's people: blows, flight, fights, gunfire, pursuit and fire, death (once), the
// spawner's count, vehicles running into people, and the guards' zones.
#include <algorithm>
#include <cmath>

#include "content/city/city_layers.h"
#include "content/city/city_navigation.h"
#include "content/data/game_tables.h"
#include "content/scenes/car_builder.h"
#include "engine/anim/animator.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/vehicle/wheel_hit.h"
#include "game/player/weapon_controller.h"
#include "game/player/weapon_launcher.h"
#include "game/vehicles/vehicle_control.h"
#include "game/world/ai_vehicle.h"
#include "game/world/enemy_activater.h"
#include "game/world/near_object_controller.h"
#include "tests/content/scenes/people_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::content::test {
namespace {

using game::AICharacterControl;
using game::GlobalConstant;

bool Finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
bool Bool(const AICharacterControl& ai, const char* name) { return ai.GetComponent<Animator>()->GetBool(name); }
float Flat(Vec3 a, Vec3 b) { return Distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z}); }

TEST_F(PeopleTest, ABlowCostsHitPowerAndEachKindAnswersItOwnWay) {
  struct Case {
    const char* name;
    bool engaged;       // isAttack after the blow
    bool enemyFight;    // GlobalConstant::isEnemyFight
    float speed;        // agent speed after the blow (0: unchanged)
  };
  const Case cases[] = {
      {"Civilian", true, false, 7},      // a Runner flees at 7
      {"Brawler", true, true, 0},        // a Fighter fists up
      {"Police", true, true, 0},         // police pursue
      {"Gangster", true, true, 0},       // a Shooter pursues
      {"PoliceGuard", false, false, 0},  // a static guard only loses health
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalConstant::isEnemyFight = false;
    AICharacterControl& ai = Person(c.name, {0, 0, 10});
    Seconds(0.2f);
    const float before = Agent(ai).speed();
    Punch(ai);
    EXPECT_FLOAT_EQ(Hp(ai), 100 - GlobalConstant::hitPower);
    EXPECT_EQ(ai.isAttack, c.engaged);
    EXPECT_EQ(GlobalConstant::isEnemyFight, c.enemyFight);
    EXPECT_FLOAT_EQ(Agent(ai).speed(), c.speed > 0 ? c.speed : before);
    // Outside the player's attack a touch of the fist does nothing.
    GlobalConstant::isAttack = false;
    ai.OnTriggerEnter(Fist());
    EXPECT_FLOAT_EQ(Hp(ai), 100 - GlobalConstant::hitPower);
    scene.Destroy(ai.gameObject());
    Seconds(0.1f);
  }
}

TEST_F(PeopleTest, TwentyBlowsKillOnceWithOneDropOneCountAndTheBodyGoesAfterFiveSeconds) {
  AICharacterControl& ai = Person("Civilian", {0, 0, 10});
  Person("Civilian", {10, 0, 10});
  EXPECT_EQ(manager->currentHumans, 2);
  Ref<GameObject> body = &ai.gameObject();
  Ref<AICharacterControl> mind = &ai;
  for (int i = 0; i < 19; ++i) Punch(ai);
  EXPECT_FALSE(ai.dead());
  GlobalConstant::isEnemyFight = true;
  // The twentieth blow, a second fist in the same frame, the decision step and a car all
  // reach a person at 0 hp before the end of the frame.
  Punch(ai);
  Punch(ai);
  ai.DecisionStep();
  ai.Dead();
  EXPECT_TRUE(ai.dead());
  EXPECT_FALSE(GlobalConstant::isEnemyFight) << "a blow to exactly 0 kills and ends the fist fight";
  EXPECT_EQ(manager->currentHumans, 1) << "counted off once";
  EXPECT_EQ(AICharacterControl::deathsByKind()[static_cast<size_t>(game::CharacterAction::Runner)], 1);
  Seconds(0.1f);
  EXPECT_EQ(Loot(), 1) << "one drop";
  EXPECT_FALSE(mind) << "the mind goes at once";
  ASSERT_TRUE(body);
  // The ragdoll: the hips' body is dynamic and falls to the ground.
  const auto* hips = body->transform().GetChild(0)->gameObject().GetComponent<Rigidbody>();
  ASSERT_NE(hips, nullptr);
  EXPECT_FALSE(hips->isKinematic());
  Seconds(3);
  EXPECT_LT(body->transform().GetChild(0)->position().y, 0.45f) << "lies on the ground";
  // Left behind while it lingers, it is not counted off again.
  player->transform().setPosition({0, 0, 400});
  Seconds(2.1f);
  EXPECT_FALSE(body) << "gone after five seconds";
  EXPECT_EQ(manager->currentHumans, 0) << "the other person was despawned, the corpse not counted twice";
}

TEST_F(PeopleTest, AShotPoliceOfficerInMissionOneFallsDropsOnceIsGoneInFiveSecondsAndCountsOneKill) {
  PreferenceStore::Instance().SetInt("mission", 1);
  AICharacterControl& officer = Person("Police", {0, 0, 10});
  AICharacterControl& bystander = Person("Civilian", {6, 0, 10});
  Ref<GameObject> body = &officer.gameObject();
  Seconds(0.5f);
  officer.GetComponent<game::StatusInGame>()->hp = 0;  // what the camera's aim test does
  bystander.GetComponent<game::StatusInGame>()->hp = 0;  // a civilian does not count in mission 1
  Seconds(0.5f);
  EXPECT_TRUE(body && !body->GetComponent<AICharacterControl>()) << "dead: the mind is gone, the body lies";
  EXPECT_EQ(GlobalConstant::totalKill, 1);
  EXPECT_EQ(Loot(), 2) << "one drop each";
  Seconds(4.6f);
  EXPECT_FALSE(body);
  EXPECT_EQ(GlobalConstant::totalKill, 1);
  EXPECT_EQ(Loot(), 2) << "the drops stay for the player";
  PreferenceStore::Instance().DeleteAll();
}

TEST_F(PeopleTest, AHandPlacedPersonsDeathLeavesTheSpawnersCountAlone) {
  Person("Civilian", {5, 0, 0});
  AICharacterControl& placed = Person("PoliceGuard", {0, 0, 10}, false);
  placed.Dead();
  EXPECT_EQ(manager->currentHumans, 1);
}

TEST_F(PeopleTest, AHitRunnerFleesAtSevenAndGunfireMakesThePeopleOfTheAreaRunAndThePolicePursueAndShoot) {
  AICharacterControl& runner = Person("Civilian", {-20, 0, 20});
  Seconds(0.5f);
  Punch(runner);
  EXPECT_TRUE(Bool(runner, "isRun"));
  EXPECT_TRUE(Bool(runner, "isAttack"));
  Seconds(1.5f);  // up to speed
  const Vec3 from = runner.transform().position();
  Seconds(1);
  EXPECT_GT(Flat(runner.transform().position(), from), 6.0f) << "about 7 m in a second";
  EXPECT_LT(Flat(runner.transform().position(), from), 7.3f);

  GameObject& areaObject = scene.CreateObject("StreetArea");
  auto& area = areaObject.AddComponent<game::NearObjectController>();
  AICharacterControl& walker = Person("Civilian", {10, 0, 0});
  AICharacterControl& officer = Person("Police", {0, 0, -24});  // 6 m from the player
  area.nearObjects = {&walker, &officer};
  Seconds(0.5f);
  GlobalConstant::runOnFire = true;
  Seconds(0.25f);
  EXPECT_FALSE(GlobalConstant::runOnFire);
  EXPECT_TRUE(area.nearObjects.empty()) << "each reacts once and leaves the list";
  EXPECT_TRUE(Bool(walker, "RunOnfire"));
  EXPECT_FLOAT_EQ(Agent(walker).speed(), AICharacterControl::kPanicSpeed);
  EXPECT_TRUE(officer.isAttack);
  EXPECT_TRUE(officer.pursuing());
  Seconds(3);
  const auto* gun = officer.weapon->WeaponLists.front().get();
  EXPECT_TRUE(officer.shooting()) << "within its stopping distance it fires";
  EXPECT_GT(gun->shotsFired(), 0);
  EXPECT_LT(GlobalConstant::playerHealth, 100) << "an enemy's shot hurts a player on foot";
  // Player in the same spot as the officer: no direction to face, no broken rotation.
  player->transform().setPosition(officer.transform().position());
  Seconds(0.5f);
  EXPECT_TRUE(Finite(officer.transform().rotation()));
  // The player blown up with a car: the officer holds, nothing breaks.
  scene.Destroy(*player);
  Seconds(1);
  EXPECT_FALSE(officer.dead());
  EXPECT_TRUE(Finite(officer.transform().rotation()));
}

TEST_F(PeopleTest, AStruckFighterFightsBackChasesThePlayerAndGivesUpEightSecondsAfterEachBlow) {
  AICharacterControl& fighter = Person("Brawler", {0, 0, -24});  // 6 m from the player
  Seconds(0.3f);
  Punch(fighter);  // at 0 s
  EXPECT_TRUE(fighter.fighting());
  EXPECT_TRUE(GlobalConstant::isEnemyFight);
  Seconds(5);
  EXPECT_LT(Flat(fighter.transform().position(), player->transform().position()), 2.0f) << "caught up";
  Punch(fighter);  // at 5 s
  Seconds(3.1f);   // 8.1 s: the first blow's end of fight
  EXPECT_FALSE(fighter.isAttack);
  EXPECT_FALSE(GlobalConstant::isEnemyFight);
  fighter.isAttack = true;  // engaged again; the second blow's end still comes, at 13 s
  Seconds(4.8f);
  EXPECT_TRUE(fighter.isAttack);
  Seconds(0.2f);
  EXPECT_FALSE(fighter.isAttack);
}

TEST_F(PeopleTest, AVehicleFasterThanFourMetresPerSecondKnocksAPersonDownAndAtFourItDoesNot) {
  struct Case {
    float speed;
    bool driven;  // by the player
    bool killed;
  };
  const Case cases[] = {{3.0f, true, false}, {4.0f, true, false}, {4.5f, false, true}, {9.0f, true, true}};
  float x = -40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    GlobalConstant::policeManActive = false;
    AICharacterControl& ai = Person("Civilian", {x, 0, 30});
    Agent(ai).ResetPath();
    ai.charaterAction = game::CharacterAction::Gangster;  // stands still
    Seconds(1);
    GameObject& car = scene.CreateObject("Car");
    car.setTag("Vehicle");
    car.transform().setPosition(ai.transform().position() + Vec3{0, 0.9f, -2.0f});
    car.AddComponent<BoxCollider>().setSize({1.6f, 1.2f, 1.6f});
    auto& body = car.AddComponent<Rigidbody>();
    body.setMass(1200);
    body.setUseGravity(false);
    auto& traffic = car.AddComponent<game::AIVehicle>();
    traffic.vehicleStatus = c.driven ? game::VehicleStatus::Player : game::VehicleStatus::AI;
    body.setVelocity({0, 0, c.speed});
    Ref<AICharacterControl> mind = &ai;  // a death takes the mind away
    Seconds(1);
    EXPECT_EQ(!mind || mind->dead(), c.killed);
    EXPECT_EQ(GlobalConstant::policeManActive, c.killed && c.driven);
    scene.Destroy(car);
    Seconds(0.1f);
    x += 12;
  }
}

TEST_F(PeopleTest, AZoneWakesItsLivingGuardsOnceForThePlayerOrThePlayersCarAndNeverForAnAICar) {
  GameObject& zoneObject = scene.CreateObject("Zone");
  zoneObject.transform().setPosition({20, 1, 20});
  auto& volume = zoneObject.AddComponent<SphereCollider>();
  volume.setIsTrigger(true);
  volume.setRadius(6);
  auto& zone = zoneObject.AddComponent<game::EnemyActivater>();
  GameObject& group = scene.CreateObject("Officers");
  group.SetActive(false);
  zone.PoliceParent = &group;
  for (float dx : {-3.0f, 0.0f, 3.0f}) zone.nearObjController.emplace_back(&Person("PoliceGuard", {20 + dx, 0, 17}, false));
  AICharacterControl& shotEarly = Person("Gunman", {20, 0, 23}, false);
  zone.nearObjController.emplace_back(&shotEarly);
  shotEarly.Dead();  // killed before anyone came near
  Seconds(1);
  EXPECT_FALSE(group.activeSelf());
  Seconds(1.1f);
  EXPECT_TRUE(group.activeSelf()) << "the police group shows 2 s in";

  // An AI-driven car passing through wakes nothing.
  GameObject& car = scene.CreateObject("Car");
  car.setTag("Vehicle");
  car.transform().setPosition({20, 1, 35});
  car.AddComponent<BoxCollider>().setSize({1.6f, 1.2f, 3.6f});
  car.AddComponent<Rigidbody>().setIsKinematic(true);
  auto& traffic = car.AddComponent<game::AIVehicle>();
  traffic.vehicleStatus = game::VehicleStatus::AI;
  Seconds(0.1f);
  car.transform().setPosition({20, 1, 22});
  Seconds(0.2f);
  EXPECT_EQ(zone.wakings(), 0);
  for (const auto& g : zone.nearObjController) {
    if (g) {
      EXPECT_FALSE(g->activeEnemy);
    }
  }

  // The player walks in: every living guard wakes, once.
  player->transform().setPosition({20, 0, 24});
  Seconds(0.2f);
  EXPECT_EQ(zone.wakings(), 1);
  int woken = 0;
  for (const auto& g : zone.nearObjController)
    if (g) woken += g->activeEnemy ? 1 : 0;
  EXPECT_EQ(woken, 3);
  EXPECT_FALSE(volume.enabled());
  player->transform().setPosition({0, 0, -30});
  Seconds(0.2f);
  player->transform().setPosition({20, 0, 24});
  Seconds(0.2f);
  EXPECT_EQ(zone.wakings(), 1);
  Seconds(1);
  int engaged = 0;
  for (const auto& g : zone.nearObjController)
    if (g) engaged += g->pursuing() ? 1 : 0;
  EXPECT_EQ(engaged, 3) << "woken guards go for the player";
}

TEST_F(PeopleTest, AZoneWakesForACarThePlayerDrives) {
  GameObject& zoneObject = scene.CreateObject("Zone");
  zoneObject.transform().setPosition({20, 1, 20});
  auto& volume = zoneObject.AddComponent<SphereCollider>();
  volume.setIsTrigger(true);
  volume.setRadius(6);
  auto& zone = zoneObject.AddComponent<game::EnemyActivater>();
  AICharacterControl& guard = Person("PoliceGuard", {20, 0, 17}, false);
  zone.nearObjController = {&guard};
  GameObject& car = scene.CreateObject("Car");
  car.setTag("Vehicle");
  car.transform().setPosition({20, 1, 40});
  car.AddComponent<BoxCollider>().setSize({1.6f, 1.2f, 3.6f});
  car.AddComponent<Rigidbody>().setIsKinematic(true);
  car.AddComponent<game::AIVehicle>().vehicleStatus = game::VehicleStatus::Player;
  Seconds(0.1f);
  car.transform().setPosition({20, 1, 22});
  Seconds(0.2f);
  EXPECT_EQ(zone.wakings(), 1);
  EXPECT_TRUE(guard.activeEnemy);
}

TEST_F(PeopleTest, FistsStrikeOnlyWhileTheirPersonFights) {
  auto fists = [](const AICharacterControl& ai) {
    int armed = 0, all = 0;
    for (Collider* c : ai.gameObject().GetComponentsInChildren<Collider>(true))
      if (c->gameObject().CompareTag("EnemyfightingOrgan")) {
        ++all;
        armed += c->enabled();
      }
    EXPECT_EQ(all, 2) << ai.name();
    return armed;
  };
  AICharacterControl& fighter = Person("Brawler", {0, 0, -24});
  AICharacterControl& walker = Person("Civilian", {10, 0, -24});
  Seconds(0.3f);
  EXPECT_EQ(fists(fighter), 0);
  EXPECT_EQ(fists(walker), 0);
  Punch(fighter);
  Punch(walker);  // a struck walker runs; it does not fight
  Seconds(0.3f);
  EXPECT_EQ(fists(fighter), 2);
  EXPECT_EQ(fists(walker), 0);
  for (int i = 0; i < 30 && !fighter.dead(); ++i) Punch(fighter);
  ASSERT_TRUE(fighter.dead());
  EXPECT_EQ(fists(fighter), 0);
}

TEST_F(PeopleTest, PeopleFarFromTheCameraArePosedLessOftenAndAllOfThemWithoutOne) {
  // Runners at 10, 30 and 45 m from where the camera will stand.
  const float distances[] = {10, 30, 45};
  const int paces[] = {1, 2, 4};
  std::vector<HumanoidRig*> rigs;
  for (float d : distances) rigs.push_back(Person("Civilian", {d, 0, 0}).GetComponent<HumanoidRig>());
  Seconds(0.3f);
  for (HumanoidRig* rig : rigs) EXPECT_EQ(rig->poseEveryFrames, 1);  // no camera: nobody to spare
  GameObject& camera = scene.CreateObject("Camera");
  camera.setTag("MainCamera");
  camera.AddComponent<Camera>();
  Seconds(0.3f);
  for (size_t i = 0; i < rigs.size(); ++i) {
    // They walk about meanwhile: judge by where each stands now.
    const float d = Distance(rigs[i]->transform().position(), Vec3::zero());
    const int expected = d > game::AICharacterControl::kQuarterRateRig  ? 4
                         : d > game::AICharacterControl::kHalfRateRig ? 2
                                                                       : 1;
    EXPECT_EQ(expected, paces[i]) << "person " << i << " wandered across a band";
    EXPECT_EQ(rigs[i]->poseEveryFrames, expected) << "person " << i;
  }
}

// A car of the game's own build driven into a person, on the city's layers: fast, the
// person falls; slow, they are pushed aside out of its way; either way the car goes on
// level on its wheels, held up by nothing, and no wheel ever stands on the person.
TEST_F(PeopleTest, ACarKnocksAPersonDownFastOrPushesThemAsideSlowAndStaysOnItsWheels) {
  city::RegisterCityLayers();
  const game::CarTable cars = LoadCarTable();
  const game::CarSpec* small = game::FindCar(cars, "SmallCar");
  ASSERT_NE(small, nullptr);
  struct Case {
    float speed;  // m/s the driver keeps to
    float ahead;  // m from the car to the person
    bool knockedDown;
  };
  const Case cases[] = {{9.0f, 30, true}, {2.5f, 6, false}};
  float x = -30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // In line with the car's right wheels.
    AICharacterControl& ai = Person("Civilian", {x + 0.6f, 0, -40 + c.ahead});
    Agent(ai).ResetPath();
    ai.charaterAction = game::CharacterAction::Gangster;  // stands still
    GameObject& carRoot = BuildCar(scene, *small, "SmallCar", {x, 0, -40}, 0, game::VehicleStatus::Player);
    auto& car = *carRoot.GetComponent<game::VehicleControl>();
    auto& body = *carRoot.GetComponent<Rigidbody>();
    Seconds(1);  // settled on its springs
    const float restY = body.position().y;
    Ref<AICharacterControl> mind = &ai;
    float lowest = restY, highest = restY, leastUp = 1, slowest = 100;
    int onThePerson = 0;
    for (int i = 0; i < 12 * 60 && body.position().z < 40; ++i) {
      // On the throttle below the speed, off it above.
      Input::SetKey(KeyCode::W, body.velocity().z < c.speed);
      Input::BeginFrame(1.0f / 60);
      Seconds(1.0f / 60);
      const float past = body.position().z - (-40 + c.ahead);
      if (past > -small->bodySize.z && past < 5) {  // from just before the person till past them
        lowest = std::min(lowest, body.position().y);
        highest = std::max(highest, body.position().y);
        leastUp = std::min(leastUp, carRoot.transform().up().y);
        slowest = std::min(slowest, body.velocity().z);
      }
      for (const auto& w : car.wheels) {
        WheelHit hit;
        if (w.wheelPhysics && w.wheelPhysics->GetGroundHit(hit) && hit.collider &&
            hit.collider->gameObject().GetComponentInParent<AICharacterControl>())
          ++onThePerson;
      }
    }
    Input::Reset();
    EXPECT_GT(body.position().z, -40 + c.ahead + 5) << "the car got past";
    EXPECT_EQ(!mind || mind->dead(), c.knockedDown);
    EXPECT_LT(highest - restY, 0.03f) << "lifted";
    EXPECT_LT(restY - lowest, 0.03f) << "dropped";
    EXPECT_GT(leastUp, 0.995f) << "thrown";
    EXPECT_EQ(onThePerson, 0) << "a wheel stood on the person";
    EXPECT_GT(slowest, c.speed * 0.8f) << "held up by the person";
    if (!c.knockedDown && mind) {
      EXPECT_GT(std::fabs(mind->transform().position().x - x), small->bodySize.x * 0.5f) << "not out of the way";
    }
    scene.Destroy(carRoot);
    Seconds(0.1f);
    x += 20;
  }
  Physics::ResetLayerCollisions();
}

// A street across the middle (z -5..5) with two zebra crossings (at x = -30 and 30): a
// walker at the kerb of the one a car is coming to waits till it has gone by, and one at
// the other crossing goes straight over.
TEST_F(PeopleTest, AtTheKerbAWalkerWaitsForACarComingAndCrossesOnceItHasGone) {
  NavBuildInput in;
  auto quad = [&](float x0, float x1, float z0, float z1, int area) {
    in.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, area);
  };
  quad(-kHalf, kHalf, -kHalf, -5, kWalkableArea);
  quad(-kHalf, kHalf, 5, kHalf, kWalkableArea);
  const float edges[] = {-kHalf, -32, -28, 28, 32, kHalf};
  for (int i = 0; i < 5; ++i) quad(edges[i], edges[i + 1], -5, 5, i % 2 ? city::kCrossingArea : kRoadArea);
  auto mesh = std::make_shared<NavMesh>();
  ASSERT_TRUE(mesh->Build(in));
  nav.SetNavMesh(mesh);

  AICharacterControl* walkers[2];
  for (int i = 0; i < 2; ++i) {
    walkers[i] = &Person("Civilian", {i ? 30.0f : -30.0f, 0, -9});
    walkers[i]->charaterAction = game::CharacterAction::Runner;
  }
  Seconds(0.1f);
  for (AICharacterControl* w : walkers) Agent(*w).setDestination(w->transform().position() + Vec3{0, 0, 18});
  // Past the first crossing and 40 m short of the second, in the far lane.
  GameObject& car = scene.CreateObject("Car");
  car.setTag("Vehicle");
  car.transform().setPosition({-10, 0.8f, 2.5f});
  car.AddComponent<BoxCollider>().setSize({1.6f, 1.2f, 3.6f});
  auto& body = car.AddComponent<Rigidbody>();
  body.setMass(1200);
  body.setUseGravity(false);
  body.setVelocity({8, 0, 0});
  float stepOffAt = -1, freeOffAt = -1, farthest[2] = {-9, -9};
  for (int frame = 0; frame < 25 * 60; ++frame) {
    Seconds(1.0f / 60);
    const float t = static_cast<float>(frame + 1) / 60;
    const float waiting = walkers[1]->transform().position().z, free = walkers[0]->transform().position().z;
    if (freeOffAt < 0 && free > -5) freeOffAt = t;
    if (stepOffAt < 0 && waiting > -5) stepOffAt = t;
    for (int w = 0; w < 2; ++w) farthest[w] = std::max(farthest[w], walkers[w]->transform().position().z);
  }
  const float carGoneBy = (10 + 30 + 6) / 8.0f;  // from x = -10 at 8 m/s to 6 m past x = 30
  EXPECT_GT(freeOffAt, 0);
  EXPECT_LT(freeOffAt, 4.0f) << "nobody coming: straight over";
  EXPECT_GT(stepOffAt, carGoneBy - 0.5f) << "stepped into the road in front of the car";
  for (float z : farthest) EXPECT_GT(z, 5.0f) << "over the street in the end";
}

}  // namespace
}  // namespace sky::content::test
