#include "game/vehicles/vehicle_world_props.h"

#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/core/game_controller.h"
#include "game/world/ai_vehicle.h"

namespace sky::game {

void SignIndication::Update() {
  const AIVehicle* vehicle = aiVehicel.get();
  if (vehicle && vehicle->vehicleStatus == VehicleStatus::Player) scene().Destroy(gameObject());
}

void ShutterController::Start() { isClose = false; }

float ShutterController::Roll() const {
  const GameObject* s = shutter.get();
  if (!s) return 0;
  float z = s->transform().eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

void ShutterController::SetRoll(float degrees) {
  Transform& t = shutter->transform();
  const Vec3 e = t.eulerAngles();
  t.setEulerAngles({e.x, e.y, degrees});
}

void ShutterController::OnTriggerStay(Collider& other) {
  if (!shutter || !other.gameObject().transform().root().gameObject().CompareTag("Vehicle")) return;
  isClose = false;  // a vehicle under it keeps it up
  const float z = Roll();
  if (z <= kOpenAngle) SetRoll(std::min(kOpenAngle, z + kOpenAngle * Clamp01(speed * Time::deltaTime())));
}

void ShutterController::OnTriggerExit(Collider&) { isClose = true; }

void ShutterController::Update() {
  if (!isClose || !shutter) return;
  // The roll is read back signed, so the easing ends: once it is within half a degree of
  // shut it is shut, and the rule stops.
  const float z = Roll();
  if (z > kShut) {
    SetRoll(z - z * Clamp01(speed * Time::deltaTime()));
  } else {
    SetRoll(0);
    isClose = false;
  }
}

void Pool::OnTriggerEnter(Collider& other) {
  GameObject& root = other.gameObject().transform().root().gameObject();
  if (!root.CompareTag("Vehicle")) return;
  const AIVehicle* vehicle = root.GetComponent<AIVehicle>();
  if (!vehicle || vehicle->vehicleStatus != VehicleStatus::Player) return;
  GlobalConstant::isCarInWater = true;
  // The swimming player's own handler takes it from here (none answers: nothing happens).
  if (GameController* game = GameController::Instance; game && game->plyr) SendMessage(*game->plyr, "SwimngOnVehicle");
}

void PropsFallControl::OnContactEnter(const Collision& contact) {
  if (!contact.gameObject || !contact.gameObject->transform().root().gameObject().CompareTag("Vehicle")) return;
  if (auto* body = GetComponent<Rigidbody>()) {
    body->setIsKinematic(false);
    body->setUseGravity(true);
  }
}

}  // namespace sky::game
