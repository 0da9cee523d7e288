/*
 * Passes colliders on both when they enter and while they stay, so a vehicle already inside keeps
 * being reported; a volume with no AICharacterControl above it does nothing.
 */
#include "game/world/person_hit_volume.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "game/world/ai_character_control.h"

namespace sky::game {

namespace {

AICharacterControl* Owner(Component& volume) { return volume.gameObject().GetComponentInParent<AICharacterControl>(); }

}  // namespace

void PersonHitVolume::OnTriggerEnter(Collider& other) {
  if (AICharacterControl* ai = Owner(*this)) ai->VehicleTouches(other);
}

void PersonHitVolume::OnTriggerStay(Collider& other) {
  if (AICharacterControl* ai = Owner(*this)) ai->VehicleTouches(other);
}

}  // namespace sky::game
