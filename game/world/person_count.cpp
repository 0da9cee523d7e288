/*
 * Lowers the human count through a mark on each SpawnedPerson: the first CountOffPerson call sets
 * it, even without a manager, so a later one from OnDestroy does nothing.
 */
#include "game/world/person_count.h"

#include <algorithm>

#include "game/world/ai_contoller.h"

namespace sky::game {

bool CountOffPerson(GameObject& person) {
  SpawnedPerson* mark = person.GetComponent<SpawnedPerson>();
  if (!mark || mark->countedOff) return false;
  mark->countedOff = true;
  if (AIContoller* m = AIContoller::manager) m->currentHumans = std::max(0, m->currentHumans - 1);
  return true;
}

void SpawnedPerson::OnDestroy() { CountOffPerson(gameObject()); }

bool IsStaticPerson(const GameObject& person) { return !person.GetComponent<SpawnedPerson>(); }

}  // namespace sky::game
