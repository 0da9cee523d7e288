// The junctions' light cycle and the lamps on the poles that show it.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/time/time.h"
#include "game/world/ai_contoller.h"
#include "game/world/traffic_light1.h"
#include "game/world/ways_control.h"

namespace sky::game {

namespace {

// Metres from the manager's player to `where`, or -1 without a player.
float PlayerDistance(Vec3 where) {
  const AIContoller* m = AIContoller::manager;
  if (!m || !m->player) return -1;
  return Distance(m->player->transform().position(), where);
}

}  // namespace

void WaysControl::Start() {
  // The first branch present carries the junction's road mode on its waypoint.
  for (int k = 1; k <= 4 && k <= ways; ++k) {
    if (!way(k)) continue;
    if (Node* n = way(k)->GetComponent<Node>()) n->mode = wayMode(k) == 1 ? "TwoWay" : "OnWay";
    break;
  }
  // Slot k - 1 holds branch k, so bit j of a trafficNumbers mask stands for branch j + 1. A
  // missing branch leaves an empty slot that TrafficController skips.
  for (int k = 1; k <= 4; ++k) waysConnected[static_cast<size_t>(k - 1)] = way(k) ? way(k)->GetComponent<Node>() : nullptr;
  TrafficWaitTimer = kChangeOver;
  if (TCActive) {
    TrafficTimer = TrafficTime;
    TrafficController();
  }
}

void WaysControl::Update() {
  // With isAutoMove the cycle runs at any distance. Otherwise it stands still, timers included,
  // while there is no player or the player is beyond kActiveDistance.
  if (!isAutoMove) {
    if (!TCActive) return;
    const float d = PlayerDistance(transform().position());
    if (d < 0 || d > kActiveDistance) return;
  }
  Tick(Time::deltaTime());
}

// One timer runs per call: the green time first, then the change-over, then a call that moves to
// the next phase and refills both. Phases count from 1, so with TrafficWays 3 they go 1, 2, 3, 1.
void WaysControl::Tick(float dt) {
  if (TrafficTimer > 0) {
    TrafficTimer = MoveTowards(TrafficTimer, 0, dt);
  } else if (TrafficWaitTimer > 0) {
    TrafficWaitTimer = MoveTowards(TrafficWaitTimer, 0, dt);
  } else {
    TrafficNumber = TrafficNumber >= TrafficWays ? 1 : TrafficNumber + 1;
    TrafficTimer = TrafficTime;
    TrafficWaitTimer = kChangeOver;
  }
  TrafficController();
}

void WaysControl::TrafficController() {
  // Exact comparison works because the wait timer is set to kChangeOver itself and starts to fall
  // once the green time is used up. A lower value, 0 included, puts the branches on Wait.
  const bool settled = TrafficWaitTimer == kChangeOver;
  for (size_t i = 0; i < trafficNumbers.size(); ++i) {
    for (size_t j = 0; j < trafficMode.size() && j < 4; ++j) {
      // A mask of 5 has bits 0 and 2 set, so that phase governs branches 1 and 3.
      if ((trafficNumbers[i] & (1 << j)) == 0) continue;
      Node* n = waysConnected[j].get();
      if (!n) continue;
      if (!settled) {
        n->trafficMode = TrafficMode::Wait;
      } else {
        n->trafficMode = static_cast<int>(i) == TrafficNumber - 1 ? TrafficMode::Go : TrafficMode::Stop;
      }
      n->trafficNode = true;
    }
  }
}

void TrafficLight1::Update() {
  if (!currentNode) return;
  if (!node) node = currentNode->GetComponent<Node>();
  const float d = PlayerDistance(currentNode->transform().position());
  // Without a player the distance counts as 0, so the lamps still show the light.
  ShowLamps(d < 0 ? 0 : d);
}

void TrafficLight1::ShowLamps(float playerDistance) {
  auto show = [](Ref<GameObject>& lamp, bool on) {
    if (lamp) lamp->SetActive(on);
  };
  if (playerDistance > kLitDistance) {
    show(redLight, false);
    show(yellowLight, false);
    show(greenLight, false);
    return;
  }
  if (!node) return;
  const TrafficMode m = node->trafficMode;
  if (m != TrafficMode::Stop && m != TrafficMode::Wait && m != TrafficMode::Go) return;
  show(redLight, m == TrafficMode::Stop);
  show(yellowLight, m == TrafficMode::Wait);
  show(greenLight, m == TrafficMode::Go);
}

}  // namespace sky::game
