/*
 * Passes the start-up registration call on to the gameplay scene's own function.
 */
#include "content/scenes/scenes.h"

#include "content/scenes/gameplay_scene.h"

namespace sky::content {

void RegisterScenes() { RegisterGameplayScene(); }

}  // namespace sky::content
