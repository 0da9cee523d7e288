// The report's "projectiles": how many bullets and rockets are in flight (shown, and not
// parked in the shared pool).
#include <nlohmann/json.hpp>

#include "app/state_sections.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/base/object_pool.h"
#include "game/player/mover_bullet.h"
#include "game/player/mover_missile.h"

namespace sky::app {

namespace {

template <typename Mover>
int InFlight(const Scene& scene) {
  int count = 0;
  for (const Mover* mover : scene.FindObjectsOfType<Mover>()) {
    const GameObject& object = mover->gameObject();
    const auto* record = object.GetComponent<game::ObjectPool>();
    if (object.activeInHierarchy() && !object.pendingDestroy() && (!record || record->Active)) ++count;
  }
  return count;
}

}  // namespace

void WriteProjectilesState(nlohmann::json& state, const StateSources& from) {
  state["projectiles"] = InFlight<game::MoverBullet>(from.scene) + InFlight<game::MoverMissile>(from.scene);
}

}  // namespace sky::app
