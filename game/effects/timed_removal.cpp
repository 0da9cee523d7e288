/*
 * Both hand the delay to the scene at start, so no countdown runs per frame.
 */
#include "game/effects/timed_removal.h"

#include "engine/scene/scene.h"

namespace sky::game {

void DestroyObject::Start() { scene().Destroy(gameObject(), time); }
void DestroyTimed::Start() { scene().Destroy(gameObject(), time); }

}  // namespace sky::game
