// CarPath: building the route and following it. The waypoints' speeds are never written
// by the following: a smooth stop or start works on the speed of the leg under way, so a
// repeating route keeps its speeds lap after lap.
#include "game/world/car_path.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace sky::game {

namespace {

constexpr float kSame = 0.0000000001f;  // squared metres within which two points are one
constexpr float kStartSpeed = 2;         // m/s at which a leg after a smooth stop begins
constexpr float kStopped = 0.05f;        // m/s at which a smooth stop has halted

bool Same(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() < kSame; }

// How far along the leg from `from` to `to` the vehicle at `at` is, 0..1 (0 for a leg of
// no length).
float Along(Vec3 at, Vec3 from, Vec3 to) {
  const float leg = Distance(to, from);
  return leg <= 0 ? 0 : Clamp01(Distance(at, from) / leg);
}

}  // namespace

void CarPath::Start() { BuildRoute(false); }

NodeScript* CarPath::Waypoint(int n) const {
  if (n < 0 || n >= static_cast<int>(Nodes.size()) || !Nodes[static_cast<size_t>(n)]) return nullptr;
  return Nodes[static_cast<size_t>(n)]->GetComponent<NodeScript>();
}

void CarPath::TuneForSpeed(float v, bool rebuilt) {
  if (v < 12) {
    NodeThreshold = 0.35f;
    RotationSpeed = 30;
  } else if (v < 20) {
    // the scene's values stand
  } else if (v < 50) {
    NodeThreshold = 0.95f;
    RotationSpeed = 100;
  } else if (v < 100) {
    NodeThreshold = rebuilt ? 1.55f : 1.35f;
    RotationSpeed = 120;
  } else if (v < 200) {
    NodeThreshold = rebuilt ? 1.95f : 1.55f;
    RotationSpeed = 150;
  } else if (v < 300) {
    NodeThreshold = 2.75f;
    RotationSpeed = 250;
  } else {
    NodeThreshold = 2.5f;
    RotationSpeed = 350;
  }
}

void CarPath::BuildRoute(bool rebuilt) {
  if (rebuilt) NodesProperties.clear();
  if (NodesProperties.empty()) {
    for (const Ref<GameObject>& node : Nodes) {
      const NodeScript* w = node ? node->GetComponent<NodeScript>() : nullptr;
      NodesProperties.push_back(w ? w->ThisNodeClass : NodeListClass{node, 0});
    }
  }
  if (rebuilt) {
    StopAllRoutines();
    points.clear();
  }
  // An empty route has no average speed; too few waypoints are reported below.
  if (!Nodes.empty()) {
    float sum = 0;
    for (int n = 0; n < static_cast<int>(Nodes.size()); ++n) {
      if (const NodeScript* w = Waypoint(n)) sum += w->Speed;
    }
    TuneForSpeed(sum / static_cast<float>(Nodes.size()), rebuilt);
  }
  const int samples = std::max(NumberOfTurnPoints, 2);
  for (int n = 0; n < static_cast<int>(Nodes.size()); ++n) {
    const NodeScript* w = Waypoint(n);
    if (!w) continue;
    const Vec3 corner = w->transform().position();
    if (!w->CurvePoint) {
      points.push_back(corner);
      continue;
    }
    for (int j = 0; j < samples; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(samples - 1);
      const float u = 1 - t;
      points.push_back(w->CurveStartPoint * (u * u) + corner * (2 * t * u) + w->CurveEndPoint * (t * t));
    }
  }
  if (ReverseDirections) std::reverse(points.begin(), points.end());
  if (Nodes.size() > 1) {
    following_ = StartRoutine(Following());
  } else {
    log::Warning("Too few nodes to follow");
  }
}

void CarPath::RecalculatePath() { BuildRoute(true); }

void CarPath::ReevaluatePath() {
  Nodes.clear();
  if (GameObject* parent = NodeParent.get()) {
    for (Transform* child : parent->transform().children()) Nodes.push_back(&child->gameObject());
  }
  RecalculatePath();
}

void CarPath::Place(Vec3 position, const Quat& rotation) {
  Rigidbody* body = GetComponent<Rigidbody>();
  if (body && body->isKinematic()) {
    body->MovePosition(position);
    body->MoveRotation(rotation);
  } else {
    transform().SetPositionAndRotation(position, rotation);
  }
}

Routine CarPath::Following() {
  Vec3 at = transform().position();
  Quat facing = transform().rotation();
  do {
    int n = 0;
    bool steppedThisLap = false;
    for (size_t k = 0; k < points.size(); ++k) {
      currentPoint = static_cast<int>(k);
      currentNode = n;
      const Vec3 p = points[k];
      const NodeScript* w = Waypoint(n);
      const NodeScript* before = Waypoint(n - 1);
      const float speed = w ? w->Speed : 0;
      // A smooth stop brakes over the leg from the waypoint before it (a first waypoint
      // has none: it is a plain stop), and the leg after it starts slow.
      const bool stopping = w && w->StopPoint && w->SmoothStopping && before;
      const bool accelerating = !stopping && before && before->StopPoint && before->SmoothStopping;
      OriginalSpeed = speed;
      float leg = accelerating ? kStartSpeed : speed;
      while (Distance(at, p) > NodeThreshold) {
        const float dt = Time::fixedDeltaTime();
        at = MoveTowards(at, p, dt * leg);
        Vec3 aim = p;
        bool turn = true;
        if ((at - p).sqrMagnitude() < kSame) {
          if (k + 1 < points.size()) {
            aim = points[k + 1];
          } else {
            turn = false;
          }
        }
        const Vec3 ahead = aim - at;
        if (turn && ahead.sqrMagnitude() > kSame) facing = Lerp(facing, Quat::LookRotation(ahead), Clamp01(dt * RotationSpeed));
        Place(at, facing);
        const float f = before && w ? Along(at, before->transform().position(), w->transform().position()) : 0;
        if (stopping) {
          if (leg <= kStopped) break;  // halted: the stop counts as reached
          leg = OriginalSpeed * (1 - f);
        } else if (accelerating) {
          if (leg >= OriginalSpeed) break;
          leg = kStartSpeed + (OriginalSpeed - kStartSpeed) * f;
        }
        currentSpeed = leg;
        steppedThisLap = true;
        co_await NextPhysicsStep();
      }
      currentSpeed = speed;
      // Reaching a waypoint (or a corner's curve end) moves on to the next one, and a stop
      // waits there.
      for (int i = 0; i < static_cast<int>(Nodes.size()); ++i) {
        const NodeScript* reached = Waypoint(i);
        if (!reached) continue;
        if (!Same(reached->transform().position(), p) && !(reached->CurvePoint && Same(reached->CurveEndPoint, p)))
          continue;
        if (n + 1 < static_cast<int>(Nodes.size())) ++n;
        if (reached->StopPoint) {
          waiting = true;
          currentSpeed = 0;
          co_await WaitForSeconds(reached->StopTime);
          waiting = false;
        }
        break;
      }
    }
    ++laps;
    // A route whose every point is within reach of where the vehicle stands (waypoints
    // all on one spot) has nothing to drive: a lap per step, never a lap without end.
    if (!steppedThisLap && Repeat) co_await NextPhysicsStep();
  } while (Repeat && !points.empty());
}

void CarPath::SettingsChanged() {
  for (const NodeListClass& entry : NodesProperties) {
    NodeScript* w = entry.Node ? entry.Node->GetComponent<NodeScript>() : nullptr;
    if (!w) continue;
    w->Speed = SingleSpeedForAllNodes ? SingleSpeed : entry.Speed;
    w->SettingsChanged();
  }
}

void CarPath::MTSP() {
  if (const NodeScript* first = Waypoint(0)) transform().SetPositionAndRotation(first->transform().position(), SampledRotation);
}

void CarPath::AddNode() {
  if (!NodeParent) {
    log::Info("No Node Parent set, creating one automatically");
    NodeParent = &scene().CreateObject("NodeParent");
  }
  GameObject& node = scene().CreateObject("Node", &NodeParent->transform());
  NodeScript& w = node.AddComponent<NodeScript>();
  NodeScript* last = Nodes.empty() ? nullptr : Waypoint(static_cast<int>(Nodes.size()) - 1);
  NodeScript* first = Waypoint(0);
  if (last) {
    w.BefNode = &last->gameObject();
    node.transform().setPosition(last->transform().position());
    last->AftNode = &node;
    if (first) first->BefNode = &node;  // the route is closed into a ring
  } else {
    node.transform().setPosition(transform().position());
  }
  w.Car = &gameObject();
  w.SettingsChanged();
  Nodes.push_back(&node);
}

void CarPath::RemoveNode() {
  if (Nodes.empty()) {
    log::Info("No nodes to remove");
    return;
  }
  Ref<GameObject> last = Nodes.back();
  Nodes.pop_back();
  if (last) scene().Destroy(*last);
  NodeScript* newLast = Nodes.empty() ? nullptr : Waypoint(static_cast<int>(Nodes.size()) - 1);
  NodeScript* first = Waypoint(0);
  if ((newLast && newLast->CurvePoint) || (first && first->CurvePoint)) {
    if (newLast) newLast->CurvePoint = false;
    if (first) first->CurvePoint = false;
  }
}

}  // namespace sky::game
