// A waypoint of a scripted vehicle's route (CarPath): its speed, whether it is a corner
// rounded by a curve or a stop (with a wait, and optionally braking to a halt and easing
// away), its links to the waypoints before and after it, and the corner curve's ends.
// The route's waypoints are the children of one parent object, in order; the content
// builder (or the path-editing operations) keeps the links and curve ends up to date.
// Main thread only.
#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

// One waypoint's entry in the route's speed table.
struct NodeListClass {
  Ref<GameObject> Node;  // the waypoint
  float Speed = 0;       // its speed as edited on the path, m/s
};

class NodeScript : public Component {
 public:
  bool CurvePoint = false;      // a corner, rounded by a curve
  bool StopPoint = false;       // the vehicle waits here
  bool SmoothStopping = false;  // with StopPoint: brake to a halt here and ease away after
  float StopTime = 1;           // s of waiting at a stop
  float EntryDistance = 2;      // m before the corner (towards BefNode) where its curve starts
  float ExitDistance = 2;       // m after the corner (towards AftNode) where its curve ends
  float Speed = 15;             // m/s while this is the current waypoint
  Ref<GameObject> BefNode;      // the waypoint before
  Ref<GameObject> AftNode;      // the waypoint after
  Vec3 CurveStartPoint;         // the corner curve's ends, world
  Vec3 CurveEndPoint;
  Ref<GameObject> Car;          // the object that follows the route
  NodeListClass ThisNodeClass;  // this waypoint's speed-table entry

  void OnEnable() override;
  void OnDestroy() override;

  // The waypoint's settings changed: a corner is never a stop, and the table entry follows.
  void SettingsChanged();
  // Keeps the links of a repeating route closed and a corner's curve ends where its
  // neighbours put them (what the route editor does as it draws the waypoint).
  void RefreshCurve();
  // Path editing: a waypoint after the route's last, and this waypoint taken out.
  void AddNode();
  void RemoveNode();

 private:
  // Forgets this waypoint in the route and joins its neighbours to each other.
  void Unlink();
  bool unlinked_ = false;
};

}  // namespace sky::game
