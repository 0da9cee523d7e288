// The spawner's count of the people it made: a spawned person is counted off the
// population manager's live count exactly once, whether it dies, is left behind or is
// destroyed by anything else; a hand-placed person was never counted and is never
// counted off. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace sky::game {

// Marks a person the spawner made and counted.
class SpawnedPerson : public Component {
 public:
  bool countedOff = false;  // the manager's count has been lowered for it
  void OnDestroy() override;
};

// Lowers the manager's human count for `person` unless it was not spawned or has been
// counted off already; true when it lowered the count now.
bool CountOffPerson(GameObject& person);
// A placed, permanent person: never killed by vehicles nor taken away.
bool IsStaticPerson(const GameObject& person);

}  // namespace sky::game
