/*
 * Drives a four-way junction's lights through simulated frames and checks the light each branch
 * waypoint ends up with. The fixture builds the junction and its branches by hand, then the tests
 * advance the scene clock and read the phase number and the branch lights. Two further tests take
 * the waypoints on their own: one hands a lamp pole a distance directly, the other checks the
 * labels and link errors that the first frame produces. Set-up has to come before the first frame,
 * since that frame already shows the results.
 */
#include <array>
#include <vector>

#include "game/world/traffic_light1.h"
#include "tests/support/log_guard.h"
#include "tests/game/world/world_fixture.h"

namespace sky::game::test {
namespace {

// The scene owns the junction and the branches, so the raw pointers here hold only while the base
// fixture's scene lives. Index 0 to 3 means north, east, south, west throughout, and Modes()
// returns the lights in that order.
class JunctionLightsTest : public WorldTest {
 protected:
  // A crossing at the origin: branches north, east, south, west; north-south green first,
  // then east-west, 12 s each.
  void SetUp() override {
    GameObject& centre = scene->CreateObject("Junction");
    junction = &centre.AddComponent<WaysControl>();
    junction->ways = 4;
    const std::array<Vec3, 4> at{Vec3{0, 0, 12}, Vec3{12, 0, 0}, Vec3{0, 0, -12}, Vec3{-12, 0, 0}};
    // Ways count from 1 and the array from 0, hence k - 1. Odd k (north, south) gets the name "1",
    // even k (east, west) the name "2".
    for (int k = 1; k <= 4; ++k) {
      branches[static_cast<size_t>(k - 1)] = &Waypoint(k % 2 ? "1" : "2", at[static_cast<size_t>(k - 1)]);
      junction->way(k) = &branches[static_cast<size_t>(k - 1)]->gameObject();
      junction->wayMode(k) = 1;
    }
    junction->trafficMode.assign(4, "");
    // One mask per phase, where bit k - 1 stands for way k: 0b0101 gives ways 1 and 3 green,
    // 0b1010 ways 2 and 4. TrafficWays below matches the number of masks.
    junction->trafficNumbers = {0b0101, 0b1010};
    junction->TrafficWays = 2;
    junction->TrafficTime = 12;
    junction->TCActive = true;
  }

  std::vector<TrafficMode> Modes() const {
    std::vector<TrafficMode> out;
    for (const Node* n : branches) out.push_back(n->trafficMode);
    return out;
  }

  WaysControl* junction = nullptr;
  std::array<Node*, 4> branches{};
};

using M = TrafficMode;

TEST_F(JunctionLightsTest, PhasesRunGreenThenChangeOverThenTheNextPhaseAndWrapRound) {
  Frames(1);
  EXPECT_EQ(branches[0]->mode, "TwoWay");  // the first branch carries the road mode
  EXPECT_EQ(Modes(), (std::vector<M>{M::Go, M::Stop, M::Go, M::Stop}));
  EXPECT_TRUE(branches[1]->trafficNode);

  Frames(60 * 11);  // 11 s: still the first phase
  EXPECT_EQ(Modes(), (std::vector<M>{M::Go, M::Stop, M::Go, M::Stop}));
  Frames(60 * 2);   // 13 s: the change-over, every branch on Wait
  EXPECT_EQ(Modes(), (std::vector<M>{M::Wait, M::Wait, M::Wait, M::Wait}));
  EXPECT_EQ(junction->TrafficNumber, 1);
  Frames(60 * 3);   // 16 s: east-west green
  EXPECT_EQ(junction->TrafficNumber, 2);
  EXPECT_EQ(Modes(), (std::vector<M>{M::Stop, M::Go, M::Stop, M::Go}));
  Frames(60 * 15);  // 31 s: past the second phase and its change-over, back to the first
  EXPECT_EQ(junction->TrafficNumber, 1);
  EXPECT_EQ(Modes(), (std::vector<M>{M::Go, M::Stop, M::Go, M::Stop}));
}

// The junction stands at the origin, so the player's x is the distance. The limit lies between 299
// and 301 m, and 16 s is long enough for a running junction to reach phase 2.
TEST_F(JunctionLightsTest, FarFromThePlayerTheLightsFreezeUnlessTheyRunOnTheirOwn) {
  struct Case {
    float playerDistance;
    bool autoMove;
    bool cycles;
  };
  for (const Case c : {Case{299, false, true}, Case{301, false, false}, Case{301, true, true}}) {
    SCOPED_TRACE(c.playerDistance);
    junction->TrafficNumber = 1;
    junction->isAutoMove = c.autoMove;
    player->transform().setPosition({c.playerDistance, 0, 0});
    // One junction serves all three cases, so the phase is set back to 1 and Start called by hand
    // before each run.
    junction->Start();
    Frames(60 * 16);
    EXPECT_EQ(junction->TrafficNumber, c.cycles ? 2 : 1);
  }
}

TEST_F(JunctionLightsTest, PolesShowTheirWaypointsLightAndGoDarkBeyond200Metres) {
  GameObject& pole = scene->CreateObject("TrafficLight");
  auto& light = pole.AddComponent<TrafficLight1>();
  light.currentNode = &branches[0]->gameObject();
  light.node = branches[0];
  std::array<GameObject*, 3> lamps{};  // red, yellow, green
  int i = 0;
  // The order red, yellow, green must match the order of the flags in lit.
  for (Ref<GameObject>* lamp : {&light.redLight, &light.yellowLight, &light.greenLight}) {
    lamps[static_cast<size_t>(i++)] = &scene->CreateObject("Lamp", &pole.transform());
    *lamp = lamps[static_cast<size_t>(i - 1)];
  }
  auto shown = [&] {
    return std::array<bool, 3>{lamps[0]->activeSelf(), lamps[1]->activeSelf(), lamps[2]->activeSelf()};
  };
  struct Case {
    int mode;
    float distance;
    std::array<bool, 3> lit;
  };
  // The cases build on each other: mode 0 keeps the green lit by the case before it, so reordering
  // them breaks the expectation. 200 m still counts as near, 200.1 m does not.
  for (const Case c : {Case{3, 10, {true, false, false}}, Case{2, 10, {false, true, false}},
                       Case{1, 200, {false, false, true}}, Case{0, 10, {false, false, true}},  // unknown: kept
                       Case{1, 200.1f, {false, false, false}}}) {
    SCOPED_TRACE(c.mode);
    branches[0]->trafficMode = static_cast<TrafficMode>(c.mode);
    light.ShowLamps(c.distance);
    EXPECT_EQ(shown(), c.lit);
  }
}

TEST_F(JunctionLightsTest, WaypointsLabelTheirStreetsWayIntoAJunctionAndReportAMissingLink) {
  branches[1]->nextNode = &junction->gameObject();  // "2": the street runs into the junction
  Node& loose = Waypoint("Node4", {0, 0, 40});
  loose.previousNode = nullptr;
  Node& end = Waypoint("Node5", {0, 0, 50});
  end.nextNode = nullptr;
  // Both errors have to be announced before the frame that logs them. The street name in them is
  // the parentPath set by Waypoint().
  sky::test::ExpectLog(LogLevel::Error, "previousNode is missing on : Test Street Node Node4");
  sky::test::ExpectLog(LogLevel::Error, "NextNode is missing on : Test Street Node Node5");
  Frames(1);
  EXPECT_EQ(branches[1]->nodeState, "NextPoint");
  // This branch has neither link on the junction; both still lead to the far "Street" object.
  EXPECT_EQ(branches[0]->nodeState, "PreviousPoint");
  EXPECT_EQ(loose.nodeState, "");
}

}  // namespace
}  // namespace sky::game::test
