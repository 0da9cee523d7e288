/*
 * Carries a kick from Shake through the one registered shaker to the cameras. Shake overwrites the
 * stored force and position, so the latest kick replaces what was left of the one before. The
 * shaker works out its offset in Update, and the camera components read it in LateUpdate.
 */
#include "game/player/camera_effects.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace sky::game {

namespace {
constexpr float kDecayPerSecond = 5.0f;  // share of the kick lost per second (per frame: 5 x dt)
constexpr float kShakeFrequency = 80.0f; // rad/s of game time
}  // namespace

Ref<CameraShaker> CameraEffects::Shaker;

void CameraEffects::Shake(Vec3 force, Vec3 position) {
  CameraShaker* shaker = Shaker.get();
  if (!shaker) return;
  shaker->PositionShaker = position;
  shaker->forcePower = force * -1.0f;
}

void CameraShaker::OnCreate() { CameraEffects::Shaker = this; }

void CameraShaker::OnDestroy() {
  // A shaker destroyed after a newer one has registered must leave the newer one in place.
  if (CameraEffects::Shaker.get() == this) CameraEffects::Shaker = nullptr;
}

void CameraShaker::Update() {
  // At 60 frames a second t is about 0.083. The clamp stops a frame longer than 0.2 s from
  // carrying the kick past zero and reversing it.
  const float t = Clamp(kDecayPerSecond * Time::deltaTime(), 0.0f, 1.0f);
  forcePower = Lerp(forcePower, Vec3::zero(), t);
  const float wave = std::cos(kShakeFrequency * static_cast<float>(Time::time()));
  ShakeMagnitude = forcePower * wave;
}

void CameraEffectComponent::Apply(Vec3 offset) {
  applied_ = offset;
  if (Camera* camera = gameObject().GetComponent<Camera>()) camera->viewOffset = offset;
}

void CameraEffectComponent::LateUpdate() {
  const CameraShaker* shaker = CameraEffects::Shaker.get();
  // The distance test also keeps the division below from dividing by zero. Applying zero clears
  // the offset left from the previous frame.
  if (!shaker || !(MaxDistance > 0)) {
    Apply(Vec3::zero());
    return;
  }
  const float d = Distance(transform().position(), shaker->PositionShaker);
  // With MaxDistance 100, a shake 25 metres away gives 0.75, and one at 100 metres or more gives
  // 0.
  const float k = Clamp(MaxDistance - d, 0.0f, MaxDistance) / MaxDistance;
  Apply(shaker->ShakeMagnitude * (k * ShakeMult));
}

void CameraEffectComponent::OnDisable() { Apply(Vec3::zero()); }

}  // namespace sky::game
