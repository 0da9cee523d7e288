/*
 * Turns the object's own transform afresh on each Update, so a moving target is followed.
 */
#include "game/core/look_at_head.h"

namespace sky::game {

void LookAtHead::Update() {
  if (GameObject* t = target.get()) transform().LookAt(t->transform());
}

}  // namespace sky::game
