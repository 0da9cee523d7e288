// A waypoint of the road network. Consecutive waypoints of a street are linked both ways;
// each carries the lane half-width cars keep to and the light state that a junction sets
// on it. The city builder fills the links and widths; the traffic reads them. At its start
// a waypoint labels which way its street runs towards a junction (`nodeState`), and a
// street waypoint missing a link is reported. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/colour.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

// The light state at a waypoint.
enum class TrafficMode : int32_t { Go = 1, Wait = 2, Stop = 3 };

class Node : public Component {
 public:
  Ref<GameObject> previousNode;             // the linked waypoints (empty at a route's ends)
  Ref<GameObject> nextNode;
  float widthDistance = 0;                  // metres: lane half-width
  Colour nodeColor = Colour::white();       // editor drawing colour
  TrafficMode trafficMode = TrafficMode::Go;  // light state at this waypoint
  std::string nodeState;                    // "NextPoint" or "PreviousPoint"
  std::string mode;                         // "TwoWay" or "OnWay", set by the owning junction
  std::string parentPath;                   // the route's name, for messages
  bool firistNode = false;                  // first waypoint of its route
  bool lastNode = false;                    // last waypoint of its route
  bool trafficNode = false;                 // governed by a junction light

  void Start() override;
};

}  // namespace sky::game
