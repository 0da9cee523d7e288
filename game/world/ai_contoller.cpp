#include "game/world/ai_contoller.h"

#include "game/world/ai_character_control.h"
#include "game/world/people_random.h"

namespace sky::game {

AIContoller* AIContoller::manager = nullptr;

void AIContoller::OnCreate() {
  manager = this;
  // The deaths the report counts are this population's.
  AICharacterControl::deathsByKind() = {};
  RestartPeopleRandom();
}

void AIContoller::OnDestroy() {
  if (manager == this) manager = nullptr;
}

}  // namespace sky::game
