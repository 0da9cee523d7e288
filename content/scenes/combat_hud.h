// The fight's part of the screen until the full HUD comes: the ammunition and health
// readouts ("AmmoText", "HealthText") and the health-pack button ("healthPackBtn") with
// its pack count ("HealthPackText"). Main thread only.
#pragma once

namespace sky {
class Scene;
}

namespace sky::content {

void BuildCombatHud(Scene& scene);

}  // namespace sky::content
