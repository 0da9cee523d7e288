/*
 * Runs each strike as a small timed sequence. FixedUpdate starts one only while isPress is false;
 * the start sets isPress, an animation bool and GlobalConstant::isAttack, and schedules the sounds
 * and a stop by method name. The matching stop goes through EndStrike, which clears all three and
 * so lets the next strike begin.
 */
#include "game/player/fight_controller.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/player/control_scheme.h"
#include "game/player/face_camera.h"

namespace sky::game {

FightController::FightController() {
  // Invoke is given these strings, so a name scheduled below must match one registered here.
  RegisterMethod("PunchStop", [this] { PunchStop(); });
  RegisterMethod("KickStop", [this] { KickStop(); });
  RegisterMethod("KickStop2", [this] { KickStop2(); });
  RegisterMethod("PunchSoundPlay1", [this] { PunchSoundPlay1(); });
  RegisterMethod("PunchSoundPlay2", [this] { PunchSoundPlay2(); });
  RegisterMethod("kickSoundPlay", [this] { kickSoundPlay(); });
}

void FightController::Start() {
  anim = GetComponent<Animator>();
  source = GetComponent<AudioSource>();
  TPSCamera = Camera::main();
  GlobalConstant::isWalkOnWater = false;
}

void FightController::FixedUpdate() {
  if (CurrentControlMode() == ControlMode::simple) {
    // A held key starts the next strike once the last one has ended. Punch sets isPress, so X wins
    // when X and Z are down together.
    if (Input::GetKey(KeyCode::X) && !isPress) Punch();
    if (Input::GetKey(KeyCode::Z) && !isPress) KeyboardKick();
  } else {
    // This needs a fresh press, so holding the button does not chain strikes as the held keys do.
    if (Input::GetButtonDown("punch") && !isPress) Punch();
    if (Input::GetButtonDown("kick") && !isPress) TouchKick();
  }
}

void FightController::Punch() {
  TurnToCamera();
  isPress = true;
  SetAnimBool("isPunch", true);
  Invoke("PunchSoundPlay1", kPunchSound1Delay);
  Invoke("PunchSoundPlay2", kPunchSound2Delay);
  // Both sounds, at 0.6 s and 1.2 s, fall inside the 1.4 s strike, so neither is still pending
  // when the next one can start.
  Invoke("PunchStop", kPunchLength);
  GlobalConstant::isAttack = true;
}

void FightController::KeyboardKick() {
  TurnToCamera();
  animstate = PickKickVariant();
  isPress = true;
  if (animstate == 0) {
    SetAnimBool("isKick", true);
    Invoke("kickSoundPlay", kKeyboardKickSoundDelay);
    Invoke("KickStop", kKickLength);
    // The keyboard's first kick lands its sound twice at the start.
    kickSoundPlay();
    GlobalConstant::isAttack = true;
    kickSoundPlay();
  } else {
    SetAnimBool("isKick2", true);
    Invoke("kickSoundPlay", kKeyboardKickSoundDelay);
    Invoke("KickStop2", kKickLength);
    GlobalConstant::isAttack = true;
  }
}

void FightController::TouchKick() {
  // The touch kick picks its variant before turning.
  animstate = PickKickVariant();
  TurnToCamera();
  isPress = true;
  const bool first = animstate == 0;
  SetAnimBool(first ? "isKick" : "isKick2", true);
  Invoke("kickSoundPlay", kTouchKickSoundDelay);
  // The stop must belong to the same variant as the bool: KickStop clears only "isKick", so
  // pairing it with "isKick2" would leave that animation set.
  Invoke(first ? "KickStop" : "KickStop2", kKickLength);
  GlobalConstant::isAttack = true;
}

int FightController::PickKickVariant() const {
  if (kickAnimStateSequence.empty()) return 0;
  // Range leaves out its upper bound, so two entries give index 0 or 1.
  return kickAnimStateSequence[Random::Range(0, static_cast<int>(kickAnimStateSequence.size()))];
}

// Runs once per strike start, so the turn is a single slerp step and the player does not follow
// the camera during the strike.
void FightController::TurnToCamera() { TurnTowardsCameraHeading(transform(), TPSCamera.get(), Time::deltaTime()); }

void FightController::SetAnimBool(const char* parameter, bool value) {
  if (Animator* a = anim.get()) a->SetBool(parameter, value);
}

void FightController::EndStrike(const char* parameter) {
  SetAnimBool(parameter, false);
  isPress = false;
  GlobalConstant::isAttack = false;
}

void FightController::PunchStop() { EndStrike("isPunch"); }
void FightController::KickStop() { EndStrike("isKick"); }
void FightController::KickStop2() { EndStrike("isKick2"); }
void FightController::PunchSoundPlay1() { PlayRandom(punchSound, 1.0f); }
void FightController::PunchSoundPlay2() { PlayRandom(punchSound, 1.0f); }
void FightController::kickSoundPlay() { PlayRandom(kickSound, 1.0f); }

void FightController::PlayRandom(const std::vector<AudioClipPtr>& clips, float volume) {
  AudioSource* s = source.get();
  if (!s || clips.empty()) return;
  const AudioClipPtr& clip = clips[Random::Range(0, static_cast<int>(clips.size()))];
  if (clip) s->PlayOneShot(clip, volume);
}

}  // namespace sky::game
