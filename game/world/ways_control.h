// A junction placed on a waypoint: up to four branches leaving it (the first waypoint of
// each) and a light cycle whose phases give green to a set of branches. The city builder
// fills the branches and phases; the light cycle itself runs with the traffic. Plain data
// on the scene object for now. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/world/node.h"

namespace sky::game {

class WaysControl : public Component {
 public:
  int ways = 1;                        // branches, 1..4
  bool TCActive = false;               // the lights run
  bool isAutoMove = false;             // cycle the lights even far from the player
  int TrafficNumber = 1;               // current phase, 1-based
  std::vector<int> trafficNumbers;     // per phase, bit k set: branch k+1 has green
  float TrafficTime = 0;               // seconds of green per phase
  int TrafficWays = 0;                 // phases
  Ref<GameObject> way1, way2, way3, way4;  // first waypoint of each branch
  int way1Mode = 0, way2Mode = 0, way3Mode = 0, way4Mode = 0;  // 1: two-way branch
  std::vector<std::string> trafficMode;  // one entry per branch; only its length counts
  float TrafficTimer = 0;
  float TrafficWaitTimer = 0;
  float stopDistance = 0;              // not used
  std::array<Ref<Node>, 4> waysConnected;  // the branches' waypoints, taken at start

  // Branch k (1..4) and its mode field, so code can walk the branches in order; any
  // other k reads branch 1.
  Ref<GameObject>& way(int k);
  int& wayMode(int k);
};

}  // namespace sky::game
