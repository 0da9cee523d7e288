/*
 * Plays the horn sound and scales the button through short routines, for both pointer and keyboard
 * presses. A press starts the sound, the squeeze and a watcher that restores the button if the
 * clip runs out by itself; a release starts a delayed stop instead. The sound source's playing
 * state decides whether a press or a release counts, and one routine at a time owns the button's
 * scale.
 */
#include "game/vehicles/vehicle_horn.h"

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/core/game_control.h"

namespace sky::game {

void VehicleHorn::Start() { initialHornScale = transform().localScale(); }

void VehicleHorn::Update() {
  if (GameControl::manager && GameControl::manager->controlMode != ControlMode::simple) return;
  // The sounding() half keeps the release of H working for a driver who gets out with the horn
  // still on.
  if (!GlobalConstant::isOnVehicle && !sounding()) return;  // H honks only from the driver's seat
  const PointerEventData none;
  if (Input::GetKeyDown(KeyCode::H)) OnPointerDown(none);
  if (Input::GetKeyUp(KeyCode::H)) OnPointerUp(none);
}

bool VehicleHorn::sounding() const {
  const AudioSource* horn = hornSound.get();
  return horn && horn->isPlaying();
}

void VehicleHorn::OnPointerDown(const PointerEventData&) {
  if (sounding()) return;
  StartHorn();
  StartRoutine(CheckIfSoundFinished());
}

void VehicleHorn::OnPointerUp(const PointerEventData&) {
  if (sounding() && !routineRunning) StartRoutine(StopHornDelayed());
}

void VehicleHorn::StartHorn() {
  if (AudioSource* horn = hornSound.get()) horn->Play();
  PlayHornAnimation();
}

void VehicleHorn::StopHorn() {
  if (AudioSource* horn = hornSound.get(); horn && horn->isPlaying()) horn->Stop();
  StopHornAnimation();
}

void VehicleHorn::PlayHornAnimation() {
  // The running animation is stopped first, or two routines would write the same scale each frame.
  if (animateHornRoutine) StopRoutine(animateHornRoutine);
  animateHornRoutine = StartRoutine(AnimateHorn({hornAnimationScale.x, hornAnimationScale.y, 0}));
}

void VehicleHorn::StopHornAnimation() {
  if (animateHornRoutine) StopRoutine(animateHornRoutine);
  animateHornRoutine = StartRoutine(AnimateHorn(initialHornScale));
}

Routine VehicleHorn::StopHornDelayed() {
  routineRunning = true;
  co_await WaitForSeconds(minHornDuration);
  StopHorn();
  routineRunning = false;
}

Routine VehicleHorn::CheckIfSoundFinished() {
  co_await WaitForSeconds(0.1f);
  // AnimateHorn forces z to 1, so the resting scale is compared with z at 1 as well.
  const Vec3 rest{initialHornScale.x, initialHornScale.y, 1};
  if ((transform().localScale() - rest).sqrMagnitude() >= 1e-10f) {
    if (sounding()) StartRoutine(CheckIfSoundFinished());
    else StopHornAnimation();
  }
}

Routine VehicleHorn::AnimateHorn(Vec3 target) {
  target.z = 1;
  const Vec3 start = transform().localScale();
  float p = 0;
  while ((transform().localScale() - target).sqrMagnitude() >= 1e-10f) {
    // At the default speed of 10 the move takes about 0.1 s: after 0.05 s p is 0.5, and a squeeze
    // from 1 to 0.9 stands at 0.95.
    p += Time::deltaTime() * animationSpeed;
    transform().setLocalScale(start + (target - start) * Clamp01(p));
    if (p >= 1) break;
    co_await NextFrame();
  }
}

}  // namespace sky::game
