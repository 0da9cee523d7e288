#include <set>

#include "game/base/status_in_game.h"
#include "game/world/ai_vehicle.h"
#include "tests/game/world/world_fixture.h"

namespace sky::game::test {
namespace {

// A T junction at the origin: branch 1 north (a street's first waypoint "1"), branch 2
// east (a street's last waypoint "2"), branch 3 south ("1"). The car arrived from the
// south and stands at the junction centre.
class AIVehicleRouteTest : public WorldTest {
 protected:
  void SetUp() override {
    GameObject& centre = scene->CreateObject("Junction");
    junction = &centre.AddComponent<WaysControl>();
    junction->ways = 3;
    north = &Waypoint("1", {0, 0, 12});
    east = &Waypoint("2", {12, 0, 0});
    south = &Waypoint("1", {0, 0, -12});
    const Node* ends[] = {north, east, south};
    for (int k = 1; k <= 3; ++k) {
      junction->way(k) = &ends[k - 1]->gameObject();
      junction->wayMode(k) = 1;
    }
    north->nodeState = "PreviousPoint";
    east->nodeState = "NextPoint";
    GameObject& car = scene->CreateObject("AIVehicle");
    ai = &car.AddComponent<AIVehicle>();
    ai->vehicleStatus = VehicleStatus::AI;
    ai->currentNode = &centre;
    ai->nextNode = &centre;
    ai->lastNode = &south->gameObject();
  }

  WaysControl* junction = nullptr;
  Node *north = nullptr, *east = nullptr, *south = nullptr;
  AIVehicle* ai = nullptr;
};

TEST_F(AIVehicleRouteTest, AJunctionSendsTheCarDownAnyBranchButTheOneItCameBy) {
  std::set<const GameObject*> chosen;
  for (int i = 0; i < 60; ++i) {
    const Ref<GameObject> next = ai->RandomWay(ai->nextNode, junction->ways);
    ASSERT_TRUE(next);
    chosen.insert(next.get());
    // The branch's name says which way its links run away from the junction.
    if (next.get() == &north->gameObject()) {
      EXPECT_EQ(ai->wayMove, WayMove::Right);
      EXPECT_EQ(ai->myStatue, "PreviousPoint");
    } else {
      EXPECT_EQ(ai->wayMove, WayMove::Left);
      EXPECT_EQ(ai->myStatue, "NextPoint");
    }
  }
  EXPECT_EQ(chosen, (std::set<const GameObject*>{&north->gameObject(), &east->gameObject()}));
}

TEST_F(AIVehicleRouteTest, WithNoOtherBranchOpenTheCarTurnsBackAndASingleBranchKeepsItsWay) {
  // Only the branch it came by exists: no endless draw, it turns back.
  junction->way2 = nullptr;
  junction->way1 = &south->gameObject();
  junction->way3 = nullptr;
  EXPECT_EQ(ai->RandomWay(ai->nextNode, 3).get(), &south->gameObject());

  // A dead end of one branch keeps the way the car was heading.
  junction->ways = 1;
  EXPECT_EQ(ai->RandomWay(ai->nextNode, 1).get(), ai->nextNode.get());
}

TEST_F(AIVehicleRouteTest, ACarHeadingIntoAJunctionStopsUnlessItsLightIsGreen) {
  // Driving north up a street towards a junction whose branch waypoint "2" it reaches.
  ai->myStatue = "PreviousPoint";
  ai->wayMove = WayMove::Right;
  Node& approach = Waypoint("2", {0, 0, 5});
  approach.nodeState = "NextPoint";
  approach.nextNode = &junction->gameObject();
  ai->currentNode = nullptr;
  ai->nextNode = &approach.gameObject();
  ai->transform().setPosition({0, 0, -2});
  for (const TrafficMode mode : {TrafficMode::Stop, TrafficMode::Wait, TrafficMode::Go}) {
    SCOPED_TRACE(static_cast<int>(mode));
    approach.trafficMode = mode;
    ai->currentNode = nullptr;
    ai->nextNode = &approach.gameObject();
    ai->Drive(1.0f / 60);
    EXPECT_EQ(ai->currentNode.get(), &approach.gameObject());
    EXPECT_EQ(ai->nextNode.get(), &junction->gameObject());  // advanced along the links
    EXPECT_EQ(ai->trafficStop, mode != TrafficMode::Go);
    EXPECT_EQ(ai->AIBrake, mode != TrafficMode::Go);
    EXPECT_EQ(ai->AIAccel > 0, mode == TrafficMode::Go);
  }
}

TEST_F(AIVehicleRouteTest, WithoutAWaypointAheadTheCarBrakesInsteadOfSteeringAtNothing) {
  ai->currentNode = nullptr;
  ai->nextNode = nullptr;
  ai->Drive(1.0f / 60);
  EXPECT_TRUE(ai->AIBrake);
  EXPECT_EQ(ai->AIAccel, 0);
  EXPECT_EQ(ai->targetAngle, 0);
}

TEST_F(AIVehicleRouteTest, TheCarHeadsForTheWaypointKeptToTheRightOfItsLine) {
  Node& ahead = Waypoint("Node1", {0, 0, 40});
  ai->currentNode = nullptr;
  ai->nextNode = &ahead.gameObject();
  ai->widthDistance = 4;
  ai->AIActive = true;
  ai->Drive(1.0f / 60);
  // atan2(4, 40) in degrees: aims 4 m right of the waypoint.
  EXPECT_NEAR(ai->targetAngle, 5.71f, 0.01f);
  EXPECT_GT(ai->AISteer, 0);
}

TEST_F(AIVehicleRouteTest, TwoWayLaneOffsetsKeepToTheRightAndOneWayOnesSpanTheRoad) {
  Node& street = Waypoint("Node1", {0, 0, 40}, 6);
  for (int i = 0; i < 40; ++i) {
    ai->oneWay = false;
    ai->maxWidthDistance = 0;
    ai->widthDistanceRefrash(&street);
    EXPECT_GE(ai->widthDistance, 3);
    EXPECT_LE(ai->widthDistance, 6);
    ai->oneWay = true;
    ai->maxWidthDistance = 0;
    ai->widthDistanceRefrash(&street);
    EXPECT_GE(ai->widthDistance, -6);
    EXPECT_LE(ai->widthDistance, 6);
  }
}

TEST_F(AIVehicleRouteTest, OnlyADamagedCarSmokesAndFireBurnsItOut) {
  auto& hp = ai->gameObject().AddComponent<StatusInGame>();
  hp.hp = 150;
  GameObject& smoke = scene->CreateObject("Smoke", &ai->transform());
  GameObject& fire = scene->CreateObject("Fire", &ai->transform());
  smoke.SetActive(false);
  fire.SetActive(false);
  ai->Smoke = &smoke;
  ai->fire = &fire;
  ai->vehicleStatus = VehicleStatus::EmptyOff;  // no driving: damage only
  Frames(2);
  hp.hp = 100;  // below its start, and smoking
  Frames(1);
  EXPECT_TRUE(smoke.activeSelf());
  hp.hp = 10;   // burning: out in 7 s
  Frames(1);
  EXPECT_TRUE(fire.activeSelf());
  const Ref<AIVehicle> car = ai;
  Frames(60 * 6);
  EXPECT_TRUE(car);  // still burning at 6 s
  Frames(60 + 5);
  EXPECT_FALSE(car);  // 0 hit points at 7 s: destroyed
  ai = nullptr;
}

TEST_F(AIVehicleRouteTest, AnUndamagedCarDoesNotSmoke) {
  auto& hp = ai->gameObject().AddComponent<StatusInGame>();
  hp.hp = 100;
  GameObject& smoke = scene->CreateObject("Smoke", &ai->transform());
  smoke.SetActive(false);
  ai->Smoke = &smoke;
  ai->vehicleStatus = VehicleStatus::EmptyOff;
  Frames(3);
  EXPECT_FALSE(smoke.activeSelf());
  EXPECT_FALSE(ai->isSmoke);
}

}  // namespace
}  // namespace sky::game::test
