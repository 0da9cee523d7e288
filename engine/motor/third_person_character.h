// The standard third-person character motor: a capsule body kept upright (rotation frozen)
// that the game steers with Move(move, crouch, jump) once per physics step. It checks the
// ground with a short ray down (then rays round the capsule's rim, then what it rests on),
// turns towards the move (faster when moving), walks or runs
// (move length 1 = run speed, 0.5 = walk) by setting the body's velocity, jumps from the
// ground, adds extra gravity in the air, crouches (capsule half as tall, and it stays
// crouched under a low ceiling), drives the animation parameters "Forward", "Turn",
// "OnGround", "Jump", "Crouch" and "JumpLeg", and reports each foot plant of the walk cycle
// (the "Grounded" state's normalized time: left foot at 0, right at 0.5) to `onFootstep`,
// so the game picks the clip. Walking into a wall or a pole it is not head-on to, it slides
// along or round it rather than stopping.
//
// Sits on the character root with a Rigidbody and a CapsuleCollider (found at start; none
// of them: a log line and Move does nothing) and usually an Animator. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky {

class Animator;
class GameObject;
class Rigidbody;
class CapsuleCollider;

struct Footstep {
  int foot = 0;        // 0 left, 1 right
  Vec3 position;       // the character's feet, world metres
  float forward = 0;   // "Forward" at the plant, 0..1 (0.5 walk, 1 run)
};

class ThirdPersonCharacter : public Component {
 public:
  float movingTurnSpeed = 360;      // degrees/s at full forward move
  float stationaryTurnSpeed = 180;  // degrees/s when turning on the spot
  float runSpeed = 4.0f;            // m/s at move length 1 (0.5 walks at half of it)
  float jumpPower = 6.0f;           // upward speed at take-off, m/s
  float gravityMultiplier = 2.0f;   // gravity in the air, times the world's (1..4)
  float runCycleLegOffset = 0.2f;   // gait phase shift deciding the leading leg of a jump
  float moveSpeedMultiplier = 1.0f; // scales the ground speed (sprint 1.8)
  float animSpeedMultiplier = 1.0f; // scales the animation speed while moving on the ground
  float groundCheckDistance = 0.2f; // how far below the feet still counts as ground, metres
  float dampTime = 0.1f;            // smoothing of "Forward" and "Turn", seconds

  // Called on each foot plant while walking or running on the ground.
  std::function<void(const Footstep&)> onFootstep;

  // One step of the motor: `move` is a world direction (length 0..1), `crouch` held,
  // `jump` asked for this step. Call it from a physics-step call (once per step).
  void Move(Vec3 move, bool crouch, bool jump);

  // What the last Move found and did.
  bool isGrounded() const { return isGrounded_; }
  bool isCrouching() const { return crouching_; }
  float forwardAmount() const { return forwardAmount_; }  // 0..1 along the character's forward
  float turnAmount() const { return turnAmount_; }        // radians still to turn
  Vec3 groundNormal() const { return groundNormal_; }
  float standingHeight() const { return capsuleHeight_; } // capsule height when standing, metres

  void Start() override;
  // Foot plants are read off the animation each frame.
  void Update() override;
  // What the capsule touches: the floors it rests on and the walls it walks into.
  void OnContactEnter(const Collision& contact) override { NoteContacts(contact); }
  void OnContactStay(const Collision& contact) override { NoteContacts(contact); }

 private:
  bool Ready();
  void CheckGround();
  bool ProbeGround();
  void NoteContacts(const Collision& contact);
  Vec3 SlideAlongWalls(Vec3 velocity) const;
  void ApplyTurn();
  void ScaleCapsuleForCrouching(bool crouch);
  void PreventStandingInLowHeadroom();
  bool HeadroomBlocked() const;
  void GroundMovement(bool crouch, bool jump);
  void AirborneMovement();
  void UpdateAnimator(Vec3 move);
  void EmitFootsteps();

  Ref<Rigidbody> body_;
  Ref<CapsuleCollider> capsule_;
  Ref<Animator> animator_;
  bool warned_ = false;
  bool isGrounded_ = true;
  bool crouching_ = false;
  float origGroundCheckDistance_ = 0.2f;
  float forwardAmount_ = 0;
  float turnAmount_ = 0;
  Vec3 groundNormal_ = Vec3::up();
  float capsuleHeight_ = 1.8f;
  Vec3 capsuleCenter_{0, 0.9f, 0};
  float lastGaitTime_ = -1;  // the "Grounded" state's normalized time last frame; < 0: not walking
  // Contact normals of the last physics step (pointing away from what was touched).
  static constexpr int kMaxContacts = 8;
  std::array<Vec3, kMaxContacts> floors_{};  // upward-facing: something the capsule rests on
  std::array<Vec3, kMaxContacts> walls_{};   // steep, of things that don't give way (no dynamic body)
  int floorCount_ = 0;
  int wallCount_ = 0;
};

// Puts a character's body on `root`: a Rigidbody (mass in kilograms, rotation frozen), a
// capsule `height` tall and `radius` round standing on the root's origin, and the motor.
// Returns the motor.
ThirdPersonCharacter& AddThirdPersonCharacter(GameObject& root, float height = 1.8f, float radius = 0.3f,
                                              float mass = 70.0f);

}  // namespace sky
