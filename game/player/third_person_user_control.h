// The player character's input: every physics step it reads the control scheme, turns
// the movement axes into a move relative to the camera, handles sprinting, firing (the
// firing animation, turning to the aim heading, the first-shot countdown and the muzzle
// flash), dancing, leaving a gym exercise and the switch between fight control (fists)
// and shoot control (gun drawn), keeps the visible gun model in line with
// GlobalConstant::CurrrentGun, and hands the move to the character motor.
//
// Controls:            touch scheme                keyboard scheme
//   move               axes (zero while a guide)   axes "Horizontal"/"Vertical"
//   jump / crouch      button "Jump" / key C       button "Jump" (Space) / key C
//   sprint             button "Run" held           Left Shift held
//   fire               button "Fire1" held         key V held
//   shoot control      "SwichControlShoot"         key B held
//   fight control      "SwichControlFight"         key T
//   dance / leave gym  -                           key K held / key L
//
// The motor walks, turns, crouches, jumps and animates; this component only calls its
// Move and sets its move-speed multiplier. While the first-shot countdown runs the player
// stands: the step hands the motor a still move instead (the jump stays latched). Sits on the player character root.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/player/fire_muzzulle.h"

namespace sky {
class Animator;
class Camera;
class ThirdPersonCharacter;
}  // namespace sky

namespace sky::game {

class ThirdPersonUserControl : public Component {
 public:
  // The log line when the scene has no main camera at start.
  static constexpr const char* kNoCameraWarning =
      "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
      "camera-relative controls.";

  Ref<Camera> TPSCamera;                 // its heading is the aim heading while firing (main camera at start)
  std::vector<Ref<GameObject>> GunsObjects;  // one visible gun model per gun index
  std::vector<FireMuzzulle> firMuzzules;     // one muzzle flash and fire interval per gun index
  std::vector<Ref<GameObject>> gymEquipment;  // gym props hidden when the player leaves an exercise
  Ref<GameObject> swimingSoundSource;    // swimming sound, shown while swimming forward or sideways
  float fastSpeed = 1.8f;                // motor move-speed multiplier while sprinting
  float normalSpeed = 1.0f;              // motor move-speed multiplier otherwise
  std::vector<int32_t> listGun;          // the owned-gun list read when shoot control is taken
  bool once = false;                     // shoot control taken by the touch button, not yet released

  ThirdPersonUserControl();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Handlers bound from the scene (on-screen buttons, animation events).
  void ShootinControl();
  void GunHide();
  void GunShow();
  void HideAllGuns();

  // What the last physics step asked the motor for (tests, the state report).
  Vec3 lastMove() const { return m_Move; }
  bool lastJump() const { return lastJumpSent; }
  // Physics steps that handed the player's move to the motor (the still moves of the
  // first-shot countdown not counted).
  int64_t movesSent() const { return moveCount; }
  bool jumpLatched() const { return m_Jump; }
  bool sprinting() const { return isRun; }

 private:
  bool TouchStep();     // false when the step ends early (first-shot countdown)
  bool KeyboardStep();  // likewise
  bool FireStep();      // false while the first-shot countdown runs
  void StopFiring();
  void UpdateSprint(bool wanted);
  void UpdateSwimmingSound();
  void TakeShootControlFromButton();
  void ShowCurrentGun();
  void SetMuzzleShown(bool shown);
  void Move();
  // While the first-shot countdown runs: the motor is told to stand (no walk, no jump).
  void StandForTheFirstShot();
  void SetAnimBool(const char* parameter, bool value);
  // "isPistol" or "isShooting", by the current gun's kind.
  const char* FiringParameter() const;

  Ref<ThirdPersonCharacter> m_Character;  // the character motor on the same object
  Ref<GameObject> m_Cam;                  // the main camera's object, for camera-relative moves
  Ref<Animator> anim;                     // the character's animation controller
  Vec3 m_CamForward;                      // last flattened camera forward
  Vec3 m_Move;                            // last move vector
  bool m_Jump = false;                    // jump latched by the per-frame input for the next step
  float h = 0, v = 0;                     // current horizontal and vertical input
  bool isRun = false;                     // sprinting this step
  double nextFireTime = 0;                // game time of the last muzzle-flash show, seconds
  bool lastJumpSent = false;              // the jump flag the last step handed to the motor
  int64_t moveCount = 0;                  // steps that reached the motor
  bool warnedGunIndex = false;            // a bad gun index has been reported
};

}  // namespace sky::game
