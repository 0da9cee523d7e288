// The city's road network as data for the traffic: lane waypoints along every street with
// their previous and next links and lane width, junctions with their branches (the first
// waypoint of each street leaving them) and light phases, and where the traffic lights
// stand. Every street is one two-way chain from one junction to the next: cars keep right
// of its centre line by up to widthDistance. A chain's first waypoint is named "1" and its
// last "2", so a car leaving a junction through a branch reads from the name which way the
// links run (towards next for "1", towards previous for "2"). Plain data, any thread.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace sky::content::city {

struct RoadWaypoint {
  std::string name;        // "1" first of its street, "2" last, "Node<k>" between; junction centres "Junction"
  Vec3 position;           // world, metres (half a metre above the road)
  int previous = -1;       // waypoint index
  int next = -1;
  float widthDistance = 4; // metres: lane half-width, how far right of the line cars keep
  std::string parentPath;  // the street's name (or the junction's), for messages
  int junction = -1;       // index of the junction this waypoint is the centre of
  bool spawnPoint = false; // traffic may appear here (its shape is on the waypoint layer)
};

struct RoadJunction {
  std::string name;
  int centre = -1;                       // waypoint index of the junction's own waypoint
  int ways = 0;                          // branches, 1..4
  std::array<int, 4> branches{-1, -1, -1, -1};    // way1..way4: first waypoint of each street out
  std::array<int, 4> branchModes{1, 1, 1, 1};     // 1: two-way street
  std::array<Vec2, 4> branchDirections{};         // unit x, z out of the junction
  std::vector<int> trafficNumbers;       // per phase, bit k set: branch k+1 has green
  float trafficTime = 12;                // seconds of green per phase
  bool lights = false;                   // TCActive: the lights run
};

// A traffic light on its pole, for the cars coming in along one branch.
struct TrafficLightPlan {
  int junction = -1;
  int branch = 0;          // 0-based branch of that junction
  int waypoint = -1;       // the branch's first waypoint (the light's currentNode)
  Vec3 position;           // world foot of the pole, on the kerb
  float yaw = 0;           // degrees: the lamps face along this heading (towards the cars)
};

// A street between two junction centres of the grid.
struct StreetSegment {
  std::string name;
  int from = -1, to = -1;  // grid junction keys (index into the junction list being built)
  Vec2 a, b;               // world x, z of the two junction centres
};

struct RoadNetwork {
  std::vector<RoadWaypoint> waypoints;
  std::vector<RoadJunction> junctions;
  std::vector<TrafficLightPlan> lights;

  int spawnPointCount() const;
  // Waypoints linked to `index` (links and junction branches), for graph searches.
  std::vector<int> Neighbours(int index) const;
  // The waypoint nearest `point` on the ground (x, z), or -1 when there is none.
  int Nearest(Vec2 point) const;
  // Waypoints reachable from `start` along links and branches.
  std::vector<bool> ReachableFrom(int start) const;
};

struct RoadSettings {
  float roadY = 0;          // world y of the road surface
  float carriageway = 10;   // metres kerb to kerb
  float laneHalfWidth = 4;  // metres
  float spacing = 18;       // metres between lane waypoints, at most
  float greenSeconds = 12;  // per light phase
};

// Junctions at `junctionCentres` (world x, z); streets between them by index.
RoadNetwork BuildRoadNetwork(const std::vector<Vec2>& junctionCentres, const std::vector<StreetSegment>& streets,
                             const RoadSettings& settings);

}  // namespace sky::content::city
