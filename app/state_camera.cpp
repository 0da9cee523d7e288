// The report's "camera": the main camera's placement and, when it is the orbit camera,
// its framing: the distance it wants, the free distance its last line-of-sight test found
// and the point it looked back from; and the shake on its drawn view: the offset drawn
// this frame and the kick still decaying in the scene's shaker (metres; 0 without one)
// (null without a main camera).
#include <nlohmann/json.hpp>

#include "app/state_sections.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "game/camera/player_camera.h"
#include "game/player/camera_effects.h"

namespace sky::app {

void WriteCameraState(nlohmann::json& state, const StateSources&) {
  const Camera* camera = Camera::main();
  if (!camera) {
    state["camera"] = nullptr;
    return;
  }
  const Vec3 p = camera->transform().position(), f = camera->transform().forward();
  nlohmann::json out = {{"position", {p.x, p.y, p.z}}, {"forward", {f.x, f.y, f.z}}};
  if (auto* orbit = camera->GetComponent<game::PlayerCamera>()) {
    const Vec3 look = orbit->lookPoint();
    out["wantedDistance"] = orbit->cameraDistance;
    out["lineOfSight"] = orbit->lastLineOfSight();
    out["lookPoint"] = {look.x, look.y, look.z};
  }
  const game::CameraShaker* shaker = game::CameraEffects::Shaker.get();
  out["shake"] = {{"offset", camera->viewOffset.magnitude()}, {"force", shaker ? shaker->forcePower.magnitude() : 0.0f}};
  state["camera"] = std::move(out);
}

}  // namespace sky::app
