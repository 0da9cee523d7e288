#include "game/vehicles/heli_rotor.h"

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace sky::game {

void HeliRotorController::setRotarSpeed(float degreesPerSecond) { _rotarSpeed = Clamp(degreesPerSecond, 0.0f, 3000.0f); }

void HeliRotorController::Update() {
  const float step = _rotarSpeed * Time::deltaTime();
  const Vec3 axis = RotateAxis == Axis::Z ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Transform& t = transform();
  t.setLocalRotation(t.localRotation() * Quat::AngleAxis(step, axis));
}

void HeliRotarTrigger::Start() {
  if (!pieceBody) pieceBody = GetComponent<Rigidbody>();
}

void HeliRotarTrigger::OnContactEnter(const Collision& contact) {
  if (contact.gameObject && contact.gameObject->CompareTag("Building")) BreakOff();
}

// A kinematic piece meets static buildings only through its trigger (kinematic and static
// bodies make no contact), so the blade's volume reports the strike too.
void HeliRotarTrigger::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Building")) BreakOff();
}

void HeliRotarTrigger::BreakOff() {
  if (brokenOff) return;
  brokenOff = true;
  transform().SetParent(nullptr);
  if (auto* spinner = GetComponent<HeliRotorController>()) spinner->setEnabled(false);
  // The blade's solid shape waits switched off while it spins (it would strike its own
  // helicopter); it takes part once the blade falls.
  for (Collider* shape : gameObject().GetComponents<Collider>())
    if (!shape->isTrigger()) shape->setEnabled(true);
  if (Rigidbody* body = pieceBody.get()) {
    body->setIsKinematic(false);
    body->setUseGravity(true);
  }
  log::Debug("IsBuildingCollison");
}

}  // namespace sky::game
