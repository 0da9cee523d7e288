#include "game/effects/rotae_object.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/touches.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"

namespace sky::game {

namespace {

// A finger's motion counts as the mouse's does on "Mouse X": a tenth of a unit per pixel.
constexpr float kPointerAxisScale = 0.1f;

}  // namespace

bool RotaeObject::PointerOnObject(Vec2 screenPoint) const {
  Camera* camera = Camera::main();
  if (!camera) return false;
  Ray ray = camera->ScreenPointToRay(screenPoint);
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>())
    if (r->enabled() && Intersects(ray, r->bounds())) return true;
  return false;
}

// A drag starts only with a press that lands on the model: a pointer sliding onto it
// from elsewhere does not turn it.
void RotaeObject::TakePress() {
  if (Input::GetMouseButtonDown(0) && PointerOnObject(Input::mousePosition())) {
    pointer_ = kMouse;
    return;
  }
  for (int i = 0; i < Touches::count(); ++i) {
    const Touch t = Touches::Get(i);
    if (t.phase == TouchPhase::Began && PointerOnObject(t.position)) {
      pointer_ = t.fingerId;
      return;
    }
  }
}

void RotaeObject::Update() {
  if (pointer_ == kNoPointer) TakePress();
  if (pointer_ == kNoPointer) return;
  float sideways = 0;
  if (pointer_ == kMouse) {
    if (!Input::GetMouseButton(0)) {
      pointer_ = kNoPointer;
      return;
    }
    sideways = Input::GetAxis("Mouse X");
  } else {
    bool held = false;
    for (int i = 0; i < Touches::count(); ++i) {
      const Touch t = Touches::Get(i);
      if (t.fingerId != pointer_) continue;
      held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
      if (held) sideways = t.deltaPosition.x * kPointerAxisScale;
    }
    if (!held) {
      pointer_ = kNoPointer;
      return;
    }
  }
  log::Debug("drag..");
  transform().RotateAround(transform().position(), Vec3::down(), sideways * rotationSpeed);
}

}  // namespace sky::game
