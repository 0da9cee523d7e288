// AIVehicle's route: reaching waypoints, the branch chosen at a junction, the lights and
// the lane offset.
#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "game/world/ai_vehicle.h"

namespace sky::game {

namespace {

constexpr float kDisplayToMetres = 1.0f / 2.7f;  // display speed to m/s

// The waypoint guards a junction the vehicle is heading into: its street label is the
// opposite of the vehicle's travel label.
bool Approaching(const Node& n, const std::string& myStatue) {
  return (n.nodeState == "NextPoint" && myStatue == "PreviousPoint") ||
         (n.nodeState == "PreviousPoint" && myStatue == "NextPoint");
}

int NameAsInt(const std::string& name) {
  try {
    return std::stoi(name);
  } catch (...) {
    return 0;
  }
}

}  // namespace

void AIVehicle::AIControl() {
  const Vec3 here = RayOrigin();
  if (nextNode && currentNode.get() != nextNode.get() &&
      Distance(here, nextNode->transform().position()) <= nextNodeDistance) {
    currentNode = nextNode;
  }
  if (!currentNode) return;

  if (WaysControl* junction = currentNode->GetComponent<WaysControl>()) {
    waysControl = junction;
    if (!waysActive) {
      nextNode = RandomWay(nextNode, junction->ways);
      waysActive = true;
    }
    return;
  }
  waysControl = nullptr;

  Node* node = currentNode->GetComponent<Node>();
  nodeComponenet = node;
  if (!node) return;
  widthDistanceRefrash(node);
  // A car that has already passed the stop point clears the junction rather than stop in it.
  const bool beforeStop = transform().InverseTransformPoint(currentNode->transform().position()).z > 0;
  if (beforeStop && Approaching(*node, myStatue) && node->trafficMode != TrafficMode::Go) {
    trafficStop = true;
    AIBrake = true;
    currentFwdSpeed = -1;
  }
  // Brake in time for a light that is not green at the waypoint ahead: the hand brake
  // needs more than the waypoint's reach to stop from cruising speed.
  if (nextNode && nextNode.get() != currentNode.get()) {
    if (const Node* ahead = nextNode->GetComponent<Node>();
        ahead && Approaching(*ahead, myStatue) && ahead->trafficMode != TrafficMode::Go) {
      const float v = vehicleSpeed * kDisplayToMetres;
      const float reach = nextNodeDistance + v * v / (2 * AIVehicle::kBrakeDecel);
      if (Distance(here, nextNode->transform().position()) <= reach) {
        trafficStop = true;
        AIBrake = true;
        currentFwdSpeed = -1;
      }
    }
  }

  if (wayMove == WayMove::Left) {
    lastNode = currentNode;
    nextNode = node->previousNode;
  } else if (wayMove == WayMove::Right) {
    lastNode = currentNode;
    nextNode = node->nextNode;
  }
  waysActive = false;
}

Ref<GameObject> AIVehicle::RandomWay(Ref<GameObject> next, int ways) {
  WaysControl* junction = currentNode ? currentNode->GetComponent<WaysControl>() : nullptr;
  if (!junction || wayActive) return next;
  Ref<GameObject> result = next;
  if (ways > 1) {
    // Draw among the branches that qualify (present, not the one we came by); when none
    // does, turn back the way we came rather than search for ever.
    std::vector<int> open, present;
    for (int k = 1; k <= ways && k <= 4; ++k) {
      const Ref<GameObject>& w = junction->way(k);
      if (!w) continue;
      present.push_back(k);
      if (w.get() != lastNode.get()) open.push_back(k);
    }
    const std::vector<int>& from = open.empty() ? present : open;
    if (!from.empty()) {
      const int k = from[static_cast<size_t>(Random::Range(0, static_cast<int>(from.size())))];
      randomWays = k;
      Ref<GameObject> branch = junction->way(k);
      oneWay = junction->wayMode(k) == 0;
      wayMove = NameAsInt(branch->name()) >= 2 ? WayMove::Left : WayMove::Right;
      if (const Node* n = branch->GetComponent<Node>()) myStatue = n->nodeState;
      result = branch;
    }
  }
  maxWidthDistance -= 0.1f;
  if (lastNode) widthDistanceRefrash(lastNode->GetComponent<Node>());
  return result;
}

void AIVehicle::widthDistanceRefrash(Node* node) {
  if (!node || maxWidthDistance == node->widthDistance) return;
  if (!oneWay) {
    minWidthDistance = 3;
    maxWidthDistance = Clamp(node->widthDistance, 3.0f, 20.0f);
    widthDistance = Random::Range(minWidthDistance, maxWidthDistance);
  } else {
    maxWidthDistance = node->widthDistance;
    widthDistance = Random::Range(-maxWidthDistance, maxWidthDistance);
  }
}

}  // namespace sky::game
