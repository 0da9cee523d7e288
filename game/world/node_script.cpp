// NodeScript: the waypoint's settings, its links and its corner curve.
#include "game/world/node_script.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/scene.h"
#include "game/world/car_path.h"

namespace sky::game {

namespace {

CarPath* PathOf(const Ref<GameObject>& car) { return car ? car->GetComponent<CarPath>() : nullptr; }

NodeScript* ScriptOf(const Ref<GameObject>& node) { return node ? node->GetComponent<NodeScript>() : nullptr; }

// The point `distance` metres from `from` towards `to`, or `to` when that is nearer.
Vec3 Towards(Vec3 from, Vec3 to, float distance) {
  // With 10 m between the points and a distance of 2, the result lies 0.2 of the way along. The d
  // <= 0 test keeps coincident points from dividing by zero.
  const float d = Distance(from, to);
  if (d <= distance || d <= 0) return to;
  return from + (to - from) * (distance / d);
}

}  // namespace

// CurvePoint wins when both flags are set. The table entry is rebuilt whole, so its speed is
// overwritten by Speed.
void NodeScript::SettingsChanged() {
  if (CurvePoint) {
    StopPoint = false;
  } else if (StopPoint) {
    CurvePoint = false;
  }
  ThisNodeClass = {&gameObject(), Speed};
}

// A waypoint already in the route's list leaves the route and links alone. For a new one the
// neighbours are made to point back at it and the list is rebuilt from NodeParent's children, so
// child order, not the links, sets the route order.
void NodeScript::OnEnable() {
  SettingsChanged();
  CarPath* path = PathOf(Car);
  if (!path) return;
  const bool listed = std::any_of(path->Nodes.begin(), path->Nodes.end(),
                                  [this](const Ref<GameObject>& n) { return n.get() == &gameObject(); });
  if (listed) return;
  if (NodeScript* after = ScriptOf(AftNode); after && after->BefNode.get() != &gameObject()) after->BefNode = &gameObject();
  if (NodeScript* before = ScriptOf(BefNode); before && before->AftNode.get() != &gameObject())
    before->AftNode = &gameObject();
  if (GameObject* parent = path->NodeParent.get()) {
    path->Nodes.clear();
    for (Transform* child : parent->transform().children()) path->Nodes.push_back(&child->gameObject());
  }
}

void NodeScript::RefreshCurve() {
  const CarPath* path = PathOf(Car);
  if (!CurvePoint && !StopPoint) {
    // Fills only the empty links of a plain waypoint: BefNode becomes the route's last waypoint
    // and AftNode its first.
    if (path && path->Repeat && !path->Nodes.empty()) {
      if (!BefNode) BefNode = path->Nodes.back();
      if (!AftNode) AftNode = path->Nodes.front();
    }
    return;
  }
  if (!CurvePoint) return;
  if (!AftNode) {
    log::Error("There must be another node after the curve node");
    return;
  }
  const Vec3 corner = transform().position();
  // Without a waypoint before it, the corner keeps its old CurveStartPoint.
  if (BefNode) CurveStartPoint = Towards(corner, BefNode->transform().position(), EntryDistance);
  CurveEndPoint = Towards(corner, AftNode->transform().position(), ExitDistance);
}

void NodeScript::AddNode() {
  if (CarPath* path = PathOf(Car)) path->AddNode();
}

// Takes effect once, since RemoveNode calls it ahead of the destruction and OnDestroy calls it
// too. In a route A, B, C, taking out B sets A's AftNode to C and C's BefNode to A.
void NodeScript::Unlink() {
  if (unlinked_) return;
  unlinked_ = true;
  if (CarPath* path = PathOf(Car)) {
    std::erase_if(path->Nodes, [this](const Ref<GameObject>& n) { return n.get() == &gameObject(); });
    std::erase_if(path->NodesProperties, [this](const NodeListClass& e) { return e.Node.get() == &gameObject(); });
  }
  NodeScript* before = ScriptOf(BefNode);
  NodeScript* after = ScriptOf(AftNode);
  // A link back to this waypoint itself, as in a loop of one, is not rewritten.
  if (before && before != this) before->AftNode = AftNode;
  if (after && after != this) after->BefNode = BefNode;
}

void NodeScript::RemoveNode() {
  Unlink();
  scene().Destroy(gameObject());
}

void NodeScript::OnDestroy() { Unlink(); }

}  // namespace sky::game
