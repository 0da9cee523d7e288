/*
 * Launches a copy of the projectile along its own forward axis and schedules its removal in the
 * same frame, while a separate behavior only logs a shared flag.
 */
#include "game/player/shooting_controller.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "game/base/global_constant.h"

namespace sky::game {

void ShootingController::Start() {
  if (Camera* camera = Camera::main()) bulletSpawn = &camera->gameObject();
}

void ShootingController::Update() {
  if (!Input::GetKeyDown(KeyCode::F) || !bullet) return;
  // Without a main camera at start, shots leave from this object unless a spawn was assigned.
  const Transform& from = bulletSpawn ? bulletSpawn->transform() : transform();
  GameObject& shot = scene().Spawn(*bullet, from.position(), from.rotation());
  if (auto* body = shot.GetComponent<Rigidbody>()) body->setVelocity(shot.transform().TransformDirection({0, 0, speed}));
  scene().Destroy(shot, kLifetime);
}

void BulletBehavior::Update() {
  if (GlobalConstant::isShooting) log::Debug("fire");
}

}  // namespace sky::game
