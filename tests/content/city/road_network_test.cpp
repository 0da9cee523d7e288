// The road network the traffic drives: every lane waypoint linked both ways and leading
// back into the network, junction branches named so a car reads which way to go, light
// phases that cover every branch, one light per branch where the lights run.
#include "content/city/road_network.h"

#include <gtest/gtest.h>

#include "content/city/city_plan.h"

namespace sky::content::city {
namespace {

const RoadNetwork& Roads() {
  static const CityPlan plan = PlanCity(BuiltInLayout(), 1);
  return plan.roads;
}

TEST(RoadNetwork, EveryLaneWaypointHasBothLinksAndTheLinksAgree) {
  const RoadNetwork& net = Roads();
  ASSERT_GT(net.waypoints.size(), 300u);
  for (size_t i = 0; i < net.waypoints.size(); ++i) {
    const RoadWaypoint& w = net.waypoints[i];
    ASSERT_GE(w.previous, 0) << w.parentPath << " " << w.name;
    ASSERT_GE(w.next, 0) << w.parentPath << " " << w.name;
    EXPECT_GT(w.widthDistance, 0);
    if (w.junction >= 0) continue;
    // A lane waypoint's neighbours point back at it, unless they are junction centres.
    const RoadWaypoint& next = net.waypoints[static_cast<size_t>(w.next)];
    const RoadWaypoint& prev = net.waypoints[static_cast<size_t>(w.previous)];
    if (next.junction < 0) {
      EXPECT_EQ(next.previous, static_cast<int>(i));
    }
    if (prev.junction < 0) {
      EXPECT_EQ(prev.next, static_cast<int>(i));
    }
  }
}

TEST(RoadNetwork, FollowingTheLinksEitherWayLeadsToAJunctionAndOnToEveryWaypoint) {
  const RoadNetwork& net = Roads();
  for (size_t i = 0; i < net.waypoints.size(); ++i) {
    for (bool forward : {true, false}) {
      int at = static_cast<int>(i), steps = 0;
      while (net.waypoints[static_cast<size_t>(at)].junction < 0 && steps++ < 50)
        at = forward ? net.waypoints[static_cast<size_t>(at)].next : net.waypoints[static_cast<size_t>(at)].previous;
      EXPECT_GE(net.waypoints[static_cast<size_t>(at)].junction, 0) << net.waypoints[i].parentPath;
    }
  }
  const std::vector<bool> reach = net.ReachableFrom(0);
  for (size_t i = 0; i < reach.size(); ++i) EXPECT_TRUE(reach[i]) << net.waypoints[i].parentPath << " " << net.waypoints[i].name;
  EXPECT_GT(net.spawnPointCount(), 200);
}

TEST(RoadNetwork, BranchNamesTellTheWayAndPhasesCoverEveryBranch) {
  const RoadNetwork& net = Roads();
  int lit = 0;
  for (size_t j = 0; j < net.junctions.size(); ++j) {
    const RoadJunction& junction = net.junctions[j];
    ASSERT_GE(junction.ways, 1);
    ASSERT_LE(junction.ways, 4);
    int covered = 0;
    for (int phase : junction.trafficNumbers) covered |= phase;
    EXPECT_EQ(covered, (1 << junction.ways) - 1) << junction.name;
    for (int b = 0; b < 4; ++b) {
      const int w = junction.branches[static_cast<size_t>(b)];
      if (b >= junction.ways) {
        EXPECT_EQ(w, -1);
        continue;
      }
      const RoadWaypoint& first = net.waypoints[static_cast<size_t>(w)];
      const int name = std::stoi(first.name);
      // "1": the street runs on through next; "2" (2 or more): back through previous.
      if (name >= 2) {
        EXPECT_EQ(first.next, junction.centre) << junction.name;
      } else {
        EXPECT_EQ(first.previous, junction.centre) << junction.name;
      }
      EXPECT_FALSE(first.spawnPoint) << "no traffic appears on a junction's doorstep";
    }
    if (junction.lights) {
      ++lit;
      EXPECT_GE(junction.ways, 3);
      int lights = 0;
      for (const TrafficLightPlan& l : net.lights)
        if (l.junction == static_cast<int>(j)) {
          ++lights;
          EXPECT_EQ(l.waypoint, junction.branches[static_cast<size_t>(l.branch)]);
        }
      EXPECT_EQ(lights, junction.ways) << junction.name;
    }
  }
  EXPECT_GT(lit, 30);
}

}  // namespace
}  // namespace sky::content::city
