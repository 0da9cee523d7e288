// Scripted vehicles on their routes: the reach and turning rate chosen from the waypoints'
// speeds, a ring with a smooth stop driven lap after lap at the same pace (the stop's
// braking and easing away never lowering the waypoints' speeds), corners rounded on their
// sampled curves, a route run backwards, a lap that starts over without a jump, a route
// too short to follow, and the editing operations keeping the links.
#include "game/world/car_path.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/world/node_script.h"
#include "tests/support/log_guard.h"

namespace sky::game::test {
namespace {

using sky::test::ExpectLog;

class CarPathTest : public ::testing::Test {
 protected:
  CarPathTest() {
    Time::Reset();
    scene = std::make_unique<Scene>();
    car = &scene->CreateObject("ScriptedCar");
    path = &car->AddComponent<CarPath>();
    path->NodeParent = &scene->CreateObject("NodeParent");
  }
  ~CarPathTest() override {
    scene.reset();
    Time::Reset();
  }

  // Waypoints at `at`, linked in order (a ring when the path repeats).
  std::vector<NodeScript*> Route(const std::vector<Vec3>& at, float speed = 15) {
    std::vector<NodeScript*> nodes;
    for (Vec3 p : at) {
      GameObject& o = scene->CreateObject("Node", &path->NodeParent->transform());
      o.transform().setPosition(p);
      NodeScript& w = o.AddComponent<NodeScript>();
      w.Speed = speed;
      w.Car = car;
      w.SettingsChanged();
      path->Nodes.push_back(&o);
      nodes.push_back(&w);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
      const size_t next = (i + 1) % nodes.size(), prev = (i + nodes.size() - 1) % nodes.size();
      if (path->Repeat || i + 1 < nodes.size()) nodes[i]->AftNode = &nodes[next]->gameObject();
      if (path->Repeat || i > 0) nodes[i]->BefNode = &nodes[prev]->gameObject();
    }
    for (NodeScript* w : nodes) w->RefreshCurve();
    return nodes;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene->Frame(Time::kPhysicsStep);
  }
  Vec3 At() const { return car->transform().position(); }

  std::unique_ptr<Scene> scene;
  GameObject* car = nullptr;
  CarPath* path = nullptr;
};

TEST_F(CarPathTest, TheAverageSpeedSetsTheReachAndTurningRate) {
  struct Case {
    float average;
    bool rebuilt;
    float threshold, rotation;
  };
  const Case cases[] = {
      {15, false, 0.25f, 50},  {11.9f, false, 0.35f, 30}, {12, true, 0.25f, 50},   {20, false, 0.95f, 100},
      {50, false, 1.35f, 120}, {50, true, 1.55f, 120},    {100, false, 1.55f, 150}, {100, true, 1.95f, 150},
      {250, true, 2.75f, 250}, {300, false, 2.5f, 350},
  };
  for (const Case& c : cases) {
    CarPath fresh;
    fresh.TuneForSpeed(c.average, c.rebuilt);
    EXPECT_FLOAT_EQ(fresh.NodeThreshold, c.threshold) << c.average << (c.rebuilt ? " rebuilt" : "");
    EXPECT_FLOAT_EQ(fresh.RotationSpeed, c.rotation) << c.average;
  }
  // The route's own waypoints choose: an average of 50 as first built, then rebuilt.
  Route({{0, 0, 0}, {0, 0, 100}}, 50);
  Frames(1);
  EXPECT_FLOAT_EQ(path->NodeThreshold, 1.35f);
  path->RecalculatePath();
  EXPECT_FLOAT_EQ(path->NodeThreshold, 1.55f);
  EXPECT_FLOAT_EQ(path->RotationSpeed, 120);
}

TEST_F(CarPathTest, ARingWithASmoothStopKeepsItsPaceLapAfterLap) {
  // A 60 x 40 m ring at 15 m/s with a smooth stop at its third waypoint.
  std::vector<NodeScript*> nodes = Route({{0, 0, 0}, {0, 0, 60}, {40, 0, 60}, {40, 0, 0}});
  nodes[2]->StopPoint = true;
  nodes[2]->SmoothStopping = true;
  nodes[2]->StopTime = 1.5f;
  Frames(1);
  ASSERT_EQ(path->points.size(), 4u);

  std::vector<double> lapEnds;
  float slowestAfterStop = 100, fastestBeforeIt = 0;
  bool waited = false;
  int lastLap = 0;
  for (int i = 0; i < 10000 && lapEnds.size() < 4; ++i) {  // 200 s
    Frames(1);
    if (path->laps != lastLap) {
      lastLap = path->laps;
      lapEnds.push_back(Time::time());
    }
    if (path->waiting) waited = true;
    if (path->currentNode == 3 && !path->waiting) slowestAfterStop = std::min(slowestAfterStop, path->currentSpeed);
    if (path->currentNode == 1) fastestBeforeIt = std::max(fastestBeforeIt, path->currentSpeed);
  }
  ASSERT_EQ(lapEnds.size(), 4u) << path->laps << " laps in " << Time::time() << " s";
  EXPECT_TRUE(waited);
  EXPECT_NEAR(slowestAfterStop, 2, 0.5f) << "the leg after the stop starts at 2 m/s";
  EXPECT_FLOAT_EQ(fastestBeforeIt, 15);
  const double first = lapEnds[1] - lapEnds[0], third = lapEnds[3] - lapEnds[2];
  EXPECT_NEAR(third, first, 0.05) << "a lap takes as long as the lap before";
  for (const NodeScript* w : nodes) EXPECT_FLOAT_EQ(w->Speed, 15) << "the waypoints' speeds stand";
}

TEST_F(CarPathTest, ACornerIsRoundedOnItsCurveAndARepeatStartsOverWithoutAJump) {
  std::vector<NodeScript*> nodes = Route({{0, 0, 0}, {0, 0, 50}, {50, 0, 50}});
  nodes[1]->CurvePoint = true;
  nodes[1]->EntryDistance = 10;
  nodes[1]->ExitDistance = 8;
  nodes[1]->RefreshCurve();
  EXPECT_EQ(nodes[1]->CurveStartPoint, (Vec3{0, 0, 40}));
  EXPECT_EQ(nodes[1]->CurveEndPoint, (Vec3{8, 0, 50}));
  Frames(1);
  ASSERT_EQ(path->points.size(), 102u);
  EXPECT_EQ(path->points[1], nodes[1]->CurveStartPoint);
  EXPECT_EQ(path->points[100], nodes[1]->CurveEndPoint);

  // Round the corner (never over its inside nor out to the waypoint itself) and on, past
  // the end and back to the start: no step longer than the speed allows.
  float nearestCorner = 100;
  float longestStep = 0;
  Vec3 last = At();
  for (int i = 0; i < 20 * 50; ++i) {
    Frames(1);
    nearestCorner = std::min(nearestCorner, Distance(At(), nodes[1]->transform().position()));
    longestStep = std::max(longestStep, Distance(At(), last));
    last = At();
  }
  EXPECT_GT(path->laps, 0);
  EXPECT_GT(nearestCorner, 2.0f) << "the curve cuts the corner";
  EXPECT_LT(nearestCorner, 6.0f);
  EXPECT_LE(longestStep, 15 * Time::kPhysicsStep + 0.001f);
  // Facing along the way it goes: on the last leg, +x.
  if (path->currentPoint == 101) {
    EXPECT_GT(car->transform().forward().x, 0.9f);
  }
}

TEST_F(CarPathTest, BackwardsTheRouteRunsFromItsEndWhileTheWaypointsCountFromTheFirst) {
  path->ReverseDirections = true;
  path->Repeat = false;
  std::vector<NodeScript*> nodes = Route({{0, 0, 0}, {0, 0, 20}, {0, 0, 40}});
  nodes[0]->Speed = 5;  // the first waypoint's speed drives the first leg (to the last one)
  car->transform().setPosition({0, 0, 60});
  Frames(1);
  EXPECT_EQ(path->points.front(), (Vec3{0, 0, 40}));
  Frames(20);
  EXPECT_NEAR(path->currentSpeed, 5, 0.01f);
  Frames(50 * 10);
  EXPECT_LT(Distance(At(), Vec3{0, 0, 0}), path->NodeThreshold + 0.01f) << "ends at the first waypoint";
  EXPECT_EQ(path->laps, 1);
  const Vec3 end = At();
  Frames(60);
  EXPECT_EQ(At(), end) << "a route that does not repeat stays at its end";
}

TEST_F(CarPathTest, ARouteOfOneWaypointIsNotFollowed) {
  ExpectLog(LogLevel::Warning, "Too few nodes to follow");
  Route({{10, 0, 10}});
  Frames(60);
  EXPECT_EQ(At(), (Vec3{0, 0, 0}));
}

TEST_F(CarPathTest, EditingAddsWaypointsInARingAndRemovingOneJoinsItsNeighbours) {
  path->NodeParent = nullptr;
  car->transform().setPosition({3, 0, 4});
  path->AddNode();
  path->AddNode();
  path->AddNode();
  ASSERT_EQ(path->Nodes.size(), 3u);
  ASSERT_TRUE(path->NodeParent);
  EXPECT_EQ(path->Nodes[0]->transform().position(), (Vec3{3, 0, 4}));
  EXPECT_EQ(path->Nodes[2]->transform().position(), (Vec3{3, 0, 4})) << "a new waypoint starts on the last";
  auto* a = path->Nodes[0]->GetComponent<NodeScript>();
  auto* b = path->Nodes[1]->GetComponent<NodeScript>();
  auto* c = path->Nodes[2]->GetComponent<NodeScript>();
  EXPECT_EQ(a->BefNode.get(), &c->gameObject()) << "closed into a ring";
  EXPECT_EQ(b->AftNode.get(), &c->gameObject());

  b->RemoveNode();
  Frames(1);
  ASSERT_EQ(path->Nodes.size(), 2u);
  EXPECT_EQ(a->AftNode.get(), &c->gameObject());
  EXPECT_EQ(c->BefNode.get(), &a->gameObject());

  c->CurvePoint = true;
  path->RemoveNode();
  Frames(1);
  ASSERT_EQ(path->Nodes.size(), 1u);
  EXPECT_FALSE(a->CurvePoint);

  // A corner is never a stop.
  a->StopPoint = true;
  a->CurvePoint = true;
  a->SettingsChanged();
  EXPECT_FALSE(a->StopPoint);
}

}  // namespace
}  // namespace sky::game::test
