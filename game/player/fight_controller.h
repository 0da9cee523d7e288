// The player's fists and feet: starts a punch or a kick from the strike inputs, turns the
// player to the camera heading for it, drives the strike animation and its sounds, and
// opens the strike's hit window (GlobalConstant::isAttack) until the strike's scheduled
// stop. Hits themselves are the AI's business: their volumes take damage from the
// player's "fightingOrgan" triggers only while the window is open. One strike at a time.
//
//   strike            hit window   sounds
//   punch             0 .. 1.4 s   punch clip at 0.6 s and 1.2 s
//   kick (variant 0)  0 .. 0.9 s   touch: 0.5 s; keyboard: two at once and one at 0.6 s
//   kick (variant 1)  0 .. 0.9 s   touch: 0.5 s; keyboard: 0.6 s
//
// Sits on the player character beside ThirdPersonUserControl. Main thread only.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky {
class Animator;
class AudioSource;
class Camera;
}  // namespace sky

namespace sky::game {

class FightController : public Component {
 public:
  // Strike timing, seconds after the strike starts.
  static constexpr float kPunchSound1Delay = 0.6f;
  static constexpr float kPunchSound2Delay = 1.2f;
  static constexpr float kPunchLength = 1.4f;
  static constexpr float kKeyboardKickSoundDelay = 0.6f;
  static constexpr float kTouchKickSoundDelay = 0.5f;
  static constexpr float kKickLength = 0.9f;

  std::vector<AudioClipPtr> punchSound;  // one is chosen at random per play
  std::vector<AudioClipPtr> kickSound;   // one is chosen at random per play

  FightController();

  void Start() override;
  void FixedUpdate() override;

  // Strike ends and strike sounds, run by the schedules a strike start sets.
  void PunchStop();
  void KickStop();
  void KickStop2();
  void PunchSoundPlay1();
  void PunchSoundPlay2();
  void kickSoundPlay();

  // A strike is in progress.
  bool striking() const { return isPress; }
  // The kick variant chosen last (0 "isKick", 1 "isKick2").
  int lastKickVariant() const { return animstate; }

 private:
  void Punch();
  void KeyboardKick();
  void TouchKick();
  int PickKickVariant() const;
  void TurnToCamera();
  void SetAnimBool(const char* parameter, bool value);
  void EndStrike(const char* parameter);
  void PlayRandom(const std::vector<AudioClipPtr>& clips, float volume);

  Ref<Animator> anim;                     // the character's animation controller
  Ref<AudioSource> source;                // plays the strike sounds
  Ref<Camera> TPSCamera;                  // its heading is the strike heading
  std::vector<int> kickAnimStateSequence{0, 1};  // kick variants to choose from
  bool isPress = false;                   // a strike is in progress
  int animstate = 0;                      // the kick variant chosen last
};

}  // namespace sky::game
