#include "game/core/arrow_manager.h"

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace sky::game {

void ArrowManager::Start() {
  if (arrow) arrow->SetActive(true);
}

void ArrowManager::Update() {
  GameObject* goal = target.get();
  if (!goal) return;
  Transform& self = transform();
  const Vec3 toTarget = goal->transform().position() - self.position();
  // Turn only: a magnitude change of 0 keeps the forward a unit vector.
  const Vec3 forward = RotateTowards(self.forward(), toTarget, speed * Time::deltaTime(), 0.0f);
  self.setRotation(Quat::LookRotation(forward));
}

}  // namespace sky::game
