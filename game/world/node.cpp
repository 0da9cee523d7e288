#include "game/world/node.h"

#include "engine/core/log.h"
#include "game/world/ways_control.h"

namespace sky::game {

void Node::Start() {
  // A junction centre is no member of a street: its links are its branches.
  if (GetComponent<WaysControl>()) return;
  if (!previousNode) {
    log::Error("previousNode is missing on : " + parentPath + " Node " + name());
  } else if (!nextNode) {
    log::Error("NextNode is missing on : " + parentPath + " Node " + name());
  } else {
    nodeState = nextNode->GetComponent<WaysControl>() ? "NextPoint" : "PreviousPoint";
  }
}

}  // namespace sky::game
