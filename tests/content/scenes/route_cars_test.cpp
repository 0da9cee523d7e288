// The city's scripted cars on their rounds: each block round the city has room for is
// driven, every step on the road and out of the buildings, facing the way it goes, round
// all four corners and back to its start, with its pull-up on the north side.
#include "content/scenes/route_cars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "content/city/city_plan.h"
#include "content/data/game_tables.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/world/car_path.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sky::content {
namespace {

class RouteCars : public sky::test::PhysicsTest {};

TEST_F(RouteCars, EachDrivesItsBlockOnTheRoadRoundEveryCornerAndPullsUpOnTheWay) {
  const city::CityPlan plan = city::PlanCity(city::BuiltInLayout(), 1);
  const std::vector<RouteCarPlan> rounds = RouteCarPlans(plan);
  ASSERT_EQ(rounds.size(), 2u) << "both blocks are there in the shipped city";

  BuildRouteCars(*scene, plan);
  struct Watch {
    GameObject* car = nullptr;
    const game::CarPath* path = nullptr;
    std::array<bool, 4> passed{};
    bool pulledUp = false;
    float worstFacing = 1;
    Vec3 last;
  };
  std::vector<Watch> watches;
  double longest = 0;
  for (const RouteCarPlan& round : rounds) {
    Watch w;
    w.car = scene->FindObjectByName(round.name);
    ASSERT_NE(w.car, nullptr) << round.name;
    w.path = w.car->GetComponent<game::CarPath>();
    ASSERT_NE(w.path, nullptr);
    w.last = w.car->transform().position();
    watches.push_back(w);
    const float sides = Distance(round.corners[0], round.corners[1]) + Distance(round.corners[1], round.corners[2]);
    longest = std::max(longest, 2 * sides / round.speed + 20.0);  // + the pull-up's braking, wait and start
  }
  for (int i = 0; i < static_cast<int>(longest / Time::kPhysicsStep); ++i) {
    scene->Frame(Time::kPhysicsStep);
    for (size_t r = 0; r < rounds.size(); ++r) {
      Watch& w = watches[r];
      if (w.path->laps > 0) continue;
      const Vec3 at = w.car->transform().position();
      ASSERT_TRUE(plan.OnRoad(at.x, at.z)) << rounds[r].name << " left the road at " << at.x << ", " << at.z;
      ASSERT_FALSE(plan.InsideBuilding(at.x, at.z)) << rounds[r].name;
      ASSERT_NEAR(at.y, plan.groundY(), 0.01f);
      for (size_t c = 0; c < 4; ++c) w.passed[c] = w.passed[c] || Distance(at, rounds[r].corners[c]) < 5;
      w.pulledUp = w.pulledUp || w.path->waiting;
      const Vec3 step = at - w.last;
      if (step.magnitude() > 0.05f)
        w.worstFacing = std::min(w.worstFacing, Dot(step.normalized(), w.car->transform().forward()));
      w.last = at;
    }
  }
  for (size_t r = 0; r < rounds.size(); ++r) {
    const Watch& w = watches[r];
    EXPECT_EQ(w.path->Nodes.size(), 5u) << "four corners and the pull-up";
    EXPECT_GE(w.path->laps, 1) << rounds[r].name << " finished a round within " << longest << " s";
    for (size_t c = 0; c < 4; ++c) EXPECT_TRUE(w.passed[c]) << rounds[r].name << " corner " << c;
    EXPECT_TRUE(w.pulledUp) << rounds[r].name;
    EXPECT_GT(w.worstFacing, 0.9f) << rounds[r].name << " faces the way it goes";
  }
}

}  // namespace
}  // namespace sky::content
