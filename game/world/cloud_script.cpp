#include "game/world/cloud_script.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/ocean/ocean_environment.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace sky::game {

void CloudScript::Start() { velocityValue = Random::Range(-3.0f, 0.0f); }

void CloudScript::FixedUpdate() {
  // The cloud moves in the sky's plane only: along local x at its speed, nothing else.
  Vec3 local = transform().localPosition();
  local.x += velocityValue * Time::fixedDeltaTime();
  transform().setLocalPosition(local);
  if (local.x > kGoneAt) return;
  GameObject* env = scene().FindObjectByName("Env");
  if (OceanEnvironment* sky = env ? env->GetComponent<OceanEnvironment>() : nullptr) {
    sky->CreateCloud();
  } else {
    log::Warning("CloudScript: no \"Env\" to make the next cloud");
  }
  scene().Destroy(gameObject());
}

}  // namespace sky::game
