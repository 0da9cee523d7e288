/*
 * Plays the open clip on the assigned clip player at each entry; with no clip player, nothing
 * happens.
 */
#include "game/world/door_open.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

namespace sky::game {

void DoorOpen::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (ClipPlayer* player = anim.get()) player->Play(kOpenClip);
}

}  // namespace sky::game
