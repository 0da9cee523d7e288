// A scripted vehicle gliding along a fixed route of waypoints (NodeScript), moved
// directly one small step per physics step (no forces): straight towards the next point of
// the route at the current waypoint's speed, turning smoothly to face it. Corners are
// sampled on a curve, stops wait, smooth stops brake to a halt and ease away again, and a
// repeating route starts over from where the vehicle stands. The route is built once at
// the start; the path-editing operations keep the waypoints' links. Main thread only.
#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/world/node_script.h"

namespace sky::game {

class CarPath : public Component {
 public:
  std::vector<Ref<GameObject>> Nodes;       // the waypoints in route order
  std::vector<NodeListClass> NodesProperties;  // per-waypoint speed table
  float RotationSpeed = 50;                 // turning rate factor; set from the speeds when built
  int NumberOfTurnPoints = 100;             // points sampled on each corner curve (at least 2)
  float NodeThreshold = 0.25f;              // m within which a point counts as reached
  bool Repeat = true;                       // start again after the last point
  bool ReverseDirections = false;           // visit the points backwards
  bool SingleSpeedForAllNodes = false;
  float SingleSpeed = 0;                    // m/s, with SingleSpeedForAllNodes
  Ref<GameObject> NodeParent;               // parent of the route's waypoints
  std::vector<Vec3> points;                 // the built route, world
  Quat SampledRotation = Quat::identity();  // kept by SampleRotation for MTSP
  float OriginalSpeed = 0;                  // the waypoint's speed during a smooth stop or start

  // What the following is doing now (for the report and the tests).
  float currentSpeed = 0;  // m/s of the leg under way
  int currentNode = 0;     // waypoint number n
  int currentPoint = 0;    // point number k
  int laps = 0;            // times the route was finished
  bool waiting = false;    // at a stop

  void Start() override;

  // Stops following, rebuilds the speed table and the route and follows again.
  void RecalculatePath();
  // Re-reads the waypoints from the children of NodeParent, then RecalculatePath().
  void ReevaluatePath();

  // --- path editing ---
  void AddNode();
  void RemoveNode();
  // The path's settings changed: one speed for all waypoints, or each its table entry's.
  void SettingsChanged();
  void SampleRotation() { SampledRotation = transform().rotation(); }
  void MTSP();  // to the first waypoint, turned as sampled

  // Turning rate and reach for an average waypoint speed, as the route is first built
  // (`rebuilt` false) or rebuilt; unchanged values are left as they are.
  void TuneForSpeed(float averageSpeed, bool rebuilt);

 private:
  void BuildRoute(bool rebuilt);
  Routine Following();
  NodeScript* Waypoint(int n) const;
  // Places the vehicle (through its kinematic body when it has one).
  void Place(Vec3 position, const Quat& rotation);
  RoutineId following_ = 0;
};

}  // namespace sky::game
