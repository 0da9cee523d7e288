// A junction placed on a waypoint: up to four branches leaving it (the first waypoint of
// each) and a light cycle whose phases give green to a set of branches. The city builder
// fills the branches and phases; the cycle (junction_lights.cpp) runs each phase's green
// for `TrafficTime`, then 3 s of change-over (every branch on Wait), then the next phase,
// and writes the light state on the branches' waypoints. Main thread only.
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

  // Seconds of change-over between two phases, every branch on Wait.
  static constexpr float kChangeOver = 3.0f;
  // Beyond this distance (m) from the player the lights freeze, unless `isAutoMove`.
  static constexpr float kActiveDistance = 300.0f;

  // At its start the first branch's waypoint takes the road mode, the branches' records
  // are taken and the first phase is written.
  void Start() override;
  void Update() override;
  // Writes the light state of every branch that a phase names, from the current phase.
  void TrafficController();
  // Advances the cycle by `dt` seconds (the frame's work without the distance check).
  void Tick(float dt);

  // Branch k (1..4) and its mode field, so code can walk the branches in order; any
  // other k reads branch 1.
  Ref<GameObject>& way(int k);
  int& wayMode(int k);
};

}  // namespace sky::game
