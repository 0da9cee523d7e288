// Agents and obstacles in a scene over the test world: walking to a destination and
// stopping there, the remaining distance, warps, path resets, switching agents off and
// on, destroying them, waiting for a mesh, objects moved by others, area masks, and
// steering around each other and around obstacles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_system.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "tests/engine/nav/nav_test_world.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

// Each test builds agents in a fresh scene, advances it one fixed step at a time, and checks both
// what the agent reports and where its object stands. The fixture hands the navigation system its
// mesh before an agent exists, so an agent made near the mesh is expected on it at once, with no
// frame run. Time is counted in physics steps: a walk runs until Arrived holds or a step limit is
// spent. Tests about a missing mesh or system undo that setup first. The constant is what
// remainingDistance reads while there is no planned path.
constexpr float kInf = std::numeric_limits<float>::infinity();

class NavAgentTest : public ::testing::Test {
 protected:
  // The clock is static and outlives a test, so it is reset before the scene is made. The system
  // is added and given its mesh here so that test bodies can check placement without stepping.
  NavAgentTest() {
    Time::Reset();
    scene = std::make_unique<Scene>();
    scene->AddSystem(&nav);
    nav.SetNavMesh(TestWorldMesh());
  }
  // The scene goes first, while the navigation system its agents belong to is still alive. The
  // second clock reset leaves no elapsed steps to later tests in the same process.
  ~NavAgentTest() override {
    scene.reset();
    Time::Reset();
  }

  // The position is written before the component is added, so the agent starts from `at` and not
  // from the origin. The reference is good only until the agent or its object is destroyed.
  NavMeshAgent& MakeAgent(Vec3 at, const std::string& name = "person") {
    GameObject& o = scene->CreateObject(name);
    o.transform().setPosition(at);
    return o.AddComponent<NavMeshAgent>();
  }
  // Runs frames until `done` holds after a physics step, or `maxSteps` steps; returns
  // the steps taken. `each` sees every step.
  template <typename Done, typename Each>
  int StepUntil(Done done, int maxSteps, Each each) {
    // The count keeps running within a test, so the limit is measured from here and several calls
    // in one test each get their full allowance.
    const int64_t first = Time::physicsStepCount();
    while (Time::physicsStepCount() - first < maxSteps) {
      scene->Frame(Time::kPhysicsStep);
      // The sample is taken before the test for the end, so the step that finishes the walk is
      // seen too. A positive limit therefore runs at least one step, even if `done` already holds
      // on entry.
      each();
      if (done()) break;
    }
    return static_cast<int>(Time::physicsStepCount() - first);
  }
  template <typename Done>
  int StepUntil(Done done, int maxSteps) {
    return StepUntil(done, maxSteps, [] {});
  }
  void Steps(int n) {
    // A condition that never holds makes the limit the exact number of steps to run.
    StepUntil([] { return false; }, n);
  }
  // The game's own test of arrival, at rest.
  static bool Arrived(const NavMeshAgent& a) {
    // Both halves are needed: an agent with a stopping distance of 1.5 can be inside it and still
    // be braking. Without a path the distance is infinite, so this is false for a finite stopping
    // distance. With a stopping distance of 0, the remaining distance must read exactly 0.
    return a.remainingDistance() <= a.stoppingDistance() && a.velocity().magnitude() < 0.05f;
  }

  // Declared before the scene, so that members destroyed in reverse order also end the scene
  // first.
  NavSystem nav;
  std::unique_ptr<Scene> scene;
};

TEST_F(NavAgentTest, WalksAroundTheBoxAndStopsWithinItsStoppingDistance) {
  struct Case {
    float speed, stopping;
  };
  // Two speeds stop on the goal itself and two cases stop short of it, since the checks below
  // depend on the stopping distance.
  for (const Case c : {Case{3.5f, 0}, Case{6, 0}, Case{7, 1.5f}, Case{6, 0.5f}}) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + ", stopping " + std::to_string(c.stopping));
    NavMeshAgent& agent = MakeAgent({-8, 0, 0});
    agent.setSpeed(c.speed);
    agent.setStoppingDistance(c.stopping);
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_EQ(agent.remainingDistance(), kInf) << "no destination yet";
    EXPECT_FALSE(agent.hasPath());

    const Vec3 goal{8, 0, 0};
    ASSERT_TRUE(agent.setDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    // The same mesh is asked directly, as an independent figure for the agent's own plan. The box
    // stands across the straight line, so the path is longer than the 16 m between the two points.
    const float planned = TestWorldMesh()->FindPath({-8, 0, 0}, goal).length();
    EXPECT_NEAR(agent.remainingDistance(), planned, 0.05f) << "finite at once, the length of the path";
    EXPECT_LT(Distance(agent.destination(), goal), 0.05f);

    bool touchedBox = false, leftFloor = false;
    float fastest = 0;
    // The time at full speed plus 3 seconds for starting, turning and braking, turned into steps.
    // A path of 17.5 m at 3.5 m/s would get 5 + 3 = 8 seconds.
    const int bound = static_cast<int>((planned / c.speed + 3) / Time::kPhysicsStep);
    const int steps = StepUntil([&] { return Arrived(agent); }, bound, [&] {
      const Vec3 p = agent.transform().position();
      // The flags are or-ed together, so one bad step anywhere on the way is remembered; a check
      // at the end would miss it.
      touchedBox |= kCentreBox.Contains(p, 0.3f);
      leftFloor |= std::abs(p.y) > 0.2f;
      fastest = std::max(fastest, agent.velocity().magnitude());
    });
    // A walk that runs out of steps returns `bound` itself, so strictly less means that Arrived
    // ended the loop.
    EXPECT_LT(steps, bound) << "it arrives in good time";
    EXPECT_FALSE(touchedBox);
    EXPECT_FALSE(leftFloor) << "y stays on the mesh";
    EXPECT_LE(fastest, c.speed + 1e-3f);
    // The lower limit shows that the agent really got up to speed; one that crept along would meet
    // the upper limit too.
    EXPECT_GT(fastest, c.speed * 0.9f);
    // With a stopping distance of 1.5 the agent must rest between 1.2 and 1.52 m from the goal.
    // With 0 the upper limit is 0.07 m and the lower one, -0.3, holds trivially.
    EXPECT_LE(Distance(agent.transform().position(), goal), std::max(c.stopping, 0.05f) + 0.02f);
    EXPECT_GE(Distance(agent.transform().position(), goal), c.stopping - 0.3f) << "it stops at, not past, the distance";
    EXPECT_LE(agent.remainingDistance(), c.stopping);
    if (c.stopping == 0) {
      EXPECT_EQ(agent.remainingDistance(), 0.0f) << "at the end it reads 0";
    }
    EXPECT_TRUE(agent.hasPath()) << "the path stays until reset";
    // Arrived still allows a little leftover velocity, but the agent must no longer want to move.
    EXPECT_LT(agent.desiredVelocity().magnitude(), 1e-4f);
    EXPECT_EQ(Distance(agent.transform().position(), agent.nextPosition()), 0.0f);
    // The next case starts from the same place and heads for the same goal, where this agent would
    // be standing in its way.
    scene->Destroy(agent.gameObject());
    Steps(1);
  }
}

TEST_F(NavAgentTest, ClimbsTheRampOntoTheWalkway) {
  NavMeshAgent& agent = MakeAgent({-5, 0, 10});
  agent.setSpeed(6);
  ASSERT_TRUE(agent.setDestination({20, 2, 10}));
  float highest = 0;
  StepUntil([&] { return Arrived(agent); }, 600, [&] { highest = std::max(highest, agent.transform().position().y); });
  // Checked again because the loop also ends when its 600 steps are spent.
  EXPECT_TRUE(Arrived(agent));
  // The height tells the walkway from the floor, and the limit on `highest` rules out a hop above
  // it on the way.
  EXPECT_NEAR(agent.transform().position().y, 2.0f, 0.2f);
  EXPECT_LT(highest, 2.2f);
}

TEST_F(NavAgentTest, TurnsToFaceItsMovementOnlyWhenAskedTo) {
  NavMeshAgent& turning = MakeAgent({-20, 0, 16});
  NavMeshAgent& fixed = MakeAgent({-20, 0, 18});
  fixed.updateRotation = false;
  NavMeshAgent& ghost = MakeAgent({-20, 0, 14});
  ghost.updatePosition = false;  // simulated, its object stays put
  // Three parallel lanes 2 m apart, each 30 m along +x, so the agents differ only in the flag
  // under test.
  for (NavMeshAgent* a : {&turning, &fixed, &ghost}) a->setDestination(a->transform().position() + Vec3{30, 0, 0});
  Steps(90);
  EXPECT_GT(turning.transform().forward().x, 0.95f);
  // A w of exactly 1 is the identity rotation: the object was never turned, although it walked.
  EXPECT_EQ(fixed.transform().rotation().w, 1.0f);
  EXPECT_GT(fixed.transform().position().x, -16.0f);
  EXPECT_EQ(ghost.transform().position().x, -20.0f);
  // The simulated position goes on without the object, which is how a caller can move the object
  // itself.
  EXPECT_GT(ghost.nextPosition().x, -16.0f);
}

TEST_F(NavAgentTest, WarpMovesAtOnceAndKeepsTheDestination) {
  NavMeshAgent& agent = MakeAgent({-20, 0, 15});
  agent.setSpeed(6);
  const Vec3 goal{-20, 0, -16};  // across the road
  ASSERT_TRUE(agent.setDestination(goal));
  Steps(20);
  ASSERT_TRUE(agent.Warp({20, 0, -16}));
  EXPECT_LT(Distance(agent.transform().position(), {20, 0, -16}), 0.01f) << "the object moves in the call";
  EXPECT_TRUE(agent.hasPath());
  // The warp lands on the goal's own z, so the way left is the straight 40 m from x = 20 to x =
  // -20. This shows the path was planned again from the new place.
  EXPECT_NEAR(agent.remainingDistance(), 40.0f, 0.5f);
  StepUntil([&] { return Arrived(agent); }, 600);
  EXPECT_LT(Distance(agent.transform().position(), goal), 0.1f);

  // Into the centre box: beside it. Far from any mesh: refused, nothing moves.
  ASSERT_TRUE(agent.Warp({0, 1, 0}));
  EXPECT_FALSE(kCentreBox.Contains(agent.transform().position(), 0.3f));
  const Vec3 before = agent.transform().position();
  EXPECT_FALSE(agent.Warp({0, 100, 0}));
  EXPECT_EQ(Distance(agent.transform().position(), before), 0.0f);
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavAgentTest, ResetPathHaltsTheAgentWhereItIs) {
  NavMeshAgent& agent = MakeAgent({-20, 0, 15});
  agent.setSpeed(6);
  ASSERT_TRUE(agent.setDestination({20, 0, 15}));
  Steps(50);
  // Makes sure the agent is near its full speed of 6, so that the reset has a real motion to stop.
  ASSERT_GT(agent.velocity().magnitude(), 5.0f);
  agent.ResetPath();
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
  EXPECT_EQ(agent.remainingDistance(), kInf);
  // Sixty steps leave room for braking before the resting place is noted; the next twenty must
  // then show no drift.
  Steps(60);
  const Vec3 halted = agent.transform().position();
  Steps(20);
  EXPECT_LT(agent.velocity().magnitude(), 0.01f);
  EXPECT_LT(Distance(agent.transform().position(), halted), 0.01f);
  EXPECT_LT(halted.x, 0.0f) << "it stopped on the way, far from the old destination";
}

TEST_F(NavAgentTest, DisablingLeavesTheCrowdAndEnablingComesBackWhereTheObjectIs) {
  ExpectLog(LogLevel::Warning, "destination set on a disabled agent is ignored");
  NavMeshAgent& agent = MakeAgent({-20, 0, 15});
  ASSERT_TRUE(agent.setDestination({20, 0, 15}));
  Steps(25);
  EXPECT_EQ(nav.crowdCount(), 1);
  agent.setEnabled(false);
  EXPECT_EQ(nav.crowdCount(), 0);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), kInf);
  const Vec3 stopped = agent.transform().position();
  Steps(20);
  EXPECT_EQ(Distance(agent.transform().position(), stopped), 0.0f) << "a disabled agent moves nothing";
  {
    // The capture lasts only for this block, around the one call that should warn.
    LogCapture log;
    EXPECT_FALSE(agent.setDestination({0, 0, 10}));
    EXPECT_TRUE(log.Has("disabled agent")) << log.All();
  }
  // Moved to the far side of the road while disabled, so the nextPosition check below can tell a
  // placement at the object from a return to the old simulated spot.
  agent.transform().setPosition({10, 0, -16});
  agent.setEnabled(true);
  EXPECT_EQ(nav.crowdCount(), 1);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_LT(Distance(agent.nextPosition(), {10, 0, -16}), 0.01f);
  EXPECT_FALSE(agent.hasPath()) << "enabling starts without a path";
  ASSERT_TRUE(agent.setDestination({10, 0, -19}));
  StepUntil([&] { return Arrived(agent); }, 300);
  EXPECT_LT(Distance(agent.transform().position(), {10, 0, -19}), 0.1f);

  // Hiding the object is disabling too.
  agent.gameObject().SetActive(false);
  EXPECT_EQ(nav.crowdCount(), 0);
  agent.gameObject().SetActive(true);
  EXPECT_EQ(nav.crowdCount(), 1);
}

TEST_F(NavAgentTest, DestroyedAgentsLeaveTheCrowd) {
  NavMeshAgent& a = MakeAgent({-20, 0, 15}, "a");
  NavMeshAgent& b = MakeAgent({-20, 0, 17}, "b");
  GameObject& obstacleObject = scene->CreateObject("obstacle");
  obstacleObject.transform().setPosition({0, 0, 16});
  obstacleObject.AddComponent<NavMeshObstacle>();
  a.setDestination({20, 0, 15});
  b.setDestination({20, 0, 17});
  Steps(10);
  // An obstacle counts as a crowd member, so two agents and one obstacle make three.
  EXPECT_EQ(nav.crowdCount(), 3);
  scene->Destroy(a);  // the component alone
  scene->Destroy(b.gameObject());
  scene->Destroy(obstacleObject);
  // The count is read after one step, by which time all three removals must have taken effect.
  Steps(1);
  EXPECT_EQ(nav.crowdCount(), 0);
  Steps(10);  // the crowd steps on without them
}

TEST_F(NavAgentTest, ADestinationWaitsForTheMesh) {
  nav.SetNavMesh(nullptr);
  NavMeshAgent& agent = MakeAgent({-20, 0, 15});
  EXPECT_FALSE(agent.isOnNavMesh());
  // Accepted although there is nothing to plan on: the request is kept as pending, unlike on a
  // disabled agent, where it is refused.
  ASSERT_TRUE(agent.setDestination({-10, 0, 15}));
  EXPECT_TRUE(agent.pathPending());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), kInf);
  Steps(5);
  EXPECT_TRUE(agent.pathPending());
  // The same query is made again once the mesh is set, so the mesh alone accounts for the
  // different answer.
  EXPECT_FALSE(NavSystem::SamplePosition({5, 1, -2}, 2, kWalkableMask));

  nav.SetNavMesh(TestWorldMesh());
  // No step runs between setting the mesh and these checks: placing the agent and planning its
  // waiting path happen inside SetNavMesh.
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.pathPending());
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.remainingDistance(), 10.0f, 0.1f);
  EXPECT_TRUE(NavSystem::SamplePosition({5, 1, -2}, 2, kWalkableMask));
}

TEST_F(NavAgentTest, RebuildingTheHeldMeshPlacesEveryoneAgain) {
  ExpectLog(LogLevel::Warning, "the scene's mesh is not built; agents stay off it");
  // A mesh of its own, because the test rebuilds and empties it in place, and TestWorldMesh()
  // serves the other tests.
  auto own = std::make_shared<NavMesh>();
  nav.SetNavMesh(own);  // not built yet: nobody is placed
  NavMeshAgent& agent = MakeAgent({-20, 0, 15});
  GameObject& player = scene->CreateObject("player");
  player.transform().setPosition({0, 0, 10});
  NavMeshObstacle& obstacle = player.AddComponent<NavMeshObstacle>();
  EXPECT_FALSE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.setDestination({20, 0, 15}));
  // Built in place without another SetNavMesh call, so the system has to notice the change by
  // itself during the steps that follow.
  ASSERT_TRUE(own->Build(MakeTestWorld()));
  Steps(30);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(obstacle.inCrowd());
  EXPECT_GT(agent.transform().position().x, -19.0f);
  // New tiles under a walking agent: it is placed again and walks on.
  ASSERT_TRUE(own->Build(MakeTestWorld()));
  Steps(1);
  EXPECT_TRUE(agent.hasPath());
  StepUntil([&] { return Arrived(agent); }, 1000);
  EXPECT_LT(Distance(agent.transform().position(), {20, 0, 15}), 0.1f);
  // Still one agent and one obstacle: being placed again must not enter anyone twice.
  EXPECT_EQ(nav.crowdCount(), 2);
  // Emptied under the crowd: everyone is off the mesh, and nothing breaks.
  *own = NavMesh();
  Steps(2);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(nav.crowdCount(), 0);
  EXPECT_FALSE(agent.Warp({0, 0, 10}));
}

TEST_F(NavAgentTest, AnObjectOffTheMeshIsPlacedOnceItComesNear) {
  // Thirty metres above the floor, too far to be placed, though the mesh itself is ready.
  NavMeshAgent& agent = MakeAgent({0, 30, 10});
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.setDestination({5, 0, 10}));
  EXPECT_TRUE(agent.pathPending());
  Steps(3);
  EXPECT_FALSE(agent.isOnNavMesh());
  agent.transform().setPosition({0, 0.5f, 10});
  Steps(1);
  EXPECT_TRUE(agent.isOnNavMesh());
  // The destination given while off the mesh is planned now, without being asked for again.
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LT(std::abs(agent.transform().position().y), 0.2f) << "set down on the mesh";
}

TEST_F(NavAgentTest, APositionWrittenBySomeoneElseIsTakenOver) {
  NavMeshAgent& agent = MakeAgent({-10, 0, 10});
  Steps(1);
  // A short move slides the agent there.
  agent.transform().setPosition({-9, 0, 10.5f});
  // About 1.1 m from where the agent stood. The object's new position must win over the simulated
  // one, not be overwritten by it.
  Steps(1);
  EXPECT_LT(Distance(agent.nextPosition(), {-9, 0, 10.5f}), 0.05f);
  // A jump is a warp; a walk in progress is planned again from there.
  ASSERT_TRUE(agent.setDestination({-10, 0, 15}));
  Steps(5);
  agent.transform().setPosition({10, 0, -16});
  Steps(1);
  // Looser than for the short move, because the agent is walking and may already have left the
  // spot within this step.
  EXPECT_LT(Distance(agent.nextPosition(), {10, 0, -16}), 0.5f);
  EXPECT_TRUE(agent.hasPath());
  // The old walk was under 5 m long, while the new place is about 37 m from the goal in a straight
  // line. More than 30 therefore means a new plan.
  EXPECT_GT(agent.remainingDistance(), 30.0f);
  StepUntil([&] { return Arrived(agent); }, 1000);
  EXPECT_LT(Distance(agent.transform().position(), {-10, 0, 15}), 0.1f);
}

TEST_F(NavAgentTest, TheAreaMaskKeepsAnAgentOffTheRoad) {
  NavMeshAgent& walker = MakeAgent({0, 0, -16}, "walker");
  walker.setAreaMask(kWalkableMask);
  ASSERT_TRUE(walker.setDestination({0, 0, 0}));
  // An unreachable goal is still accepted, with a path that ends at the closest point the mask
  // allows.
  EXPECT_EQ(walker.pathStatus(), NavPathStatus::Partial);
  EXPECT_LT(walker.destination().z, kRoadMinZ + 0.1f) << "the end is the kerb it cannot cross";
  // Measured to that reachable end, not to the goal 16 m away.
  EXPECT_LT(walker.remainingDistance(), 4.5f);
  // The control: it starts on the same side with the default mask and gets across, so it is the
  // mask that holds the walker back.
  NavMeshAgent& crosser = MakeAgent({5, 0, -16}, "crosser");
  ASSERT_TRUE(crosser.setDestination({5, 0, 5}));
  EXPECT_EQ(crosser.pathStatus(), NavPathStatus::Complete);
  StepUntil([&] { return Arrived(walker) && Arrived(crosser); }, 800);
  EXPECT_LT(walker.transform().position().z, kRoadMinZ + 0.1f);
  EXPECT_GT(crosser.transform().position().z, 4.8f);
}

TEST_F(NavAgentTest, ADestinationOffTheMeshTakesItsNearestPoint) {
  NavMeshAgent& agent = MakeAgent({-10, 0, 5});
  // The world origin lies inside the centre box: the agent heads beside it.
  ASSERT_TRUE(agent.setDestination(Vec3::zero()));
  EXPECT_LT(Distance(agent.destination(), Vec3::zero()), 3.0f);
  EXPECT_FALSE(kCentreBox.Contains(agent.destination(), 0.3f));
  // Nothing within 50 m: refused, and the path it had stays.
  const Vec3 kept = agent.destination();
  EXPECT_FALSE(agent.setDestination({0, 200, 0}));
  EXPECT_TRUE(agent.hasPath());
  // Compared exactly, since a refused request must leave the stored destination untouched.
  EXPECT_EQ(Distance(agent.destination(), kept), 0.0f);
}

TEST_F(NavAgentTest, AgentsGiveWayToEachOther) {
  NavMeshAgent& east = MakeAgent({-10, 0, 14}, "east");
  NavMeshAgent& west = MakeAgent({10, 0, 14}, "west");
  east.setDestination({10, 0, 14});
  west.setDestination({-10, 0, 14});
  // Larger than the 20 m between them at the start, so the first step replaces it.
  float closest = 100;
  StepUntil([&] { return Arrived(east) && Arrived(west); }, 800, [&] {
    // Sampled every step, because the agents are closest in passing and far apart again at the
    // end.
    closest = std::min(closest, Distance(east.transform().position(), west.transform().position()));
  });
  EXPECT_TRUE(Arrived(east) && Arrived(west));
  EXPECT_GT(closest, 0.6f) << "two 0.4 m agents never walk through each other";
  EXPECT_LT(Distance(east.transform().position(), {10, 0, 14}), 0.1f);
}

TEST_F(NavAgentTest, AgentsSteerAroundAnObstacleWhileItIsEnabled) {
  GameObject& player = scene->CreateObject("player");
  // Halfway along the agent's straight line, so the agent has to leave that line to get by.
  player.transform().setPosition({0, 0, 14});
  NavMeshObstacle& obstacle = player.AddComponent<NavMeshObstacle>();
  obstacle.radius = 0.5f;
  EXPECT_TRUE(obstacle.inCrowd());
  NavMeshAgent& agent = MakeAgent({-10, 0, 14});
  agent.setDestination({10, 0, 14});
  float closest = 100;
  StepUntil([&] { return Arrived(agent); }, 800,
            [&] { closest = std::min(closest, Distance(agent.transform().position(), {0, 0, 14})); });
  EXPECT_TRUE(Arrived(agent));
  EXPECT_GT(closest, 0.7f) << "it keeps clear of the obstacle";
  EXPECT_LT(Distance(player.transform().position(), {0, 0, 14}), 1e-6f) << "an obstacle is never moved";

  obstacle.setEnabled(false);
  EXPECT_FALSE(obstacle.inCrowd());
  // The agent alone remains; enabling the obstacle again brings the count back to two.
  EXPECT_EQ(nav.crowdCount(), 1);
  obstacle.setEnabled(true);
  EXPECT_EQ(nav.crowdCount(), 2);
}

TEST_F(NavAgentTest, WithoutANavigationSystemAgentsStayStill) {
  ExpectLog(LogLevel::Warning, "no navigation system; agents stay still");
  ExpectLog(LogLevel::Warning, "no navigation system; destination ignored");
  scene->RemoveSystem(&nav);
  {
    NavSystem other;  // made and gone: no system is active afterwards
  }
  // Everything below depends on there being no active system, so the test stops here if one is
  // left.
  ASSERT_EQ(NavSystem::active(), nullptr);
  LogCapture log;
  NavMeshAgent& agent = MakeAgent({-10, 0, 5});
  // Refused outright and not kept as pending, unlike the case where a system exists but has no
  // mesh yet.
  EXPECT_FALSE(agent.setDestination({0, 0, 10}));
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(agent.remainingDistance(), kInf);
  EXPECT_FALSE(agent.Warp({0, 0, 10}));
  Steps(5);
  EXPECT_EQ(Distance(agent.transform().position(), {-10, 0, 5}), 0.0f);
  // The wide radius and the mask of all areas leave the missing system as the reason for finding
  // nothing.
  EXPECT_FALSE(NavSystem::SamplePosition({0, 0, 0}, 10, kAllAreas));
}

}  // namespace
}  // namespace sky::test
