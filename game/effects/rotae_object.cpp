#include "game/effects/rotae_object.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"

namespace sky::game {

bool RotaeObject::PointerOnObject() const {
  Camera* camera = Camera::main();
  if (!camera) return false;
  Ray ray = camera->ScreenPointToRay(Input::mousePosition());
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>())
    if (r->enabled() && Intersects(ray, r->bounds())) return true;
  return false;
}

void RotaeObject::Update() {
  if (Input::GetMouseButtonDown(0)) dragging_ = PointerOnObject();
  if (!Input::GetMouseButton(0)) dragging_ = false;
  if (!dragging_) return;
  log::Debug("drag..");
  transform().RotateAround(transform().position(), Vec3::down(), Input::GetAxis("Mouse X") * rotationSpeed);
}

}  // namespace sky::game
