#include "game/world/ai_contoller.h"

namespace sky::game {

AIContoller* AIContoller::manager = nullptr;

void AIContoller::OnCreate() { manager = this; }

void AIContoller::OnDestroy() {
  if (manager == this) manager = nullptr;
}

}  // namespace sky::game
