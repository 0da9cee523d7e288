// Flies the helicopter, and a flying car in flying mode, by forces and torques on the
// vehicle's body every physics step: a lift that fades out with height (full at world
// height 0, none at EffectiveHeight), a yaw torque from the "Mouse X" turn input, a forward
// push, a visual tilt, the pull of the height toward the HUD's fly slider and the boost
// (2 s at forward force 80 from a full reserve, 20 s to refill). The keyboard's
// ControlPanel adds climb/descend power and the off-ground keys.
//
// Only a piloted vehicle flies: the player sits in it (GlobalConstant::IsPlayerInHeli and,
// when the vehicle has a traffic record, its status is Player), or it is flown without a
// player (IAControll). A controller left on in an empty vehicle neither lifts nor pushes,
// so a helicopter or flying car the player leaves does not fly off on its own; standing on
// something it neither pushes forward nor tilts, and a lower slider does not press it into
// the ground.
// The vehicle's own components enable it (the get-in machine for the helicopter, the car
// bundle for a flying car). Main thread only.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/vehicles/control_panel.h"

namespace sky::game {

class AIVehicle;

class HelicopterController : public Component {
 public:
  static constexpr float kBoostForwardForce = 80;  // forward force while boosting
  static constexpr float kBoostReserve = 20;       // a full boost reserve
  static constexpr float kFlyingCarLift = 30;      // a flying car spins its lift up past this

  Ref<AudioSource> HelicopterSound;  // rotor sound; pitch 1.2 at start
  Ref<AudioSource> boostSound;
  Ref<game::ControlPanel> ControlPanel;  // the key reader this controller listens to
  Ref<Rigidbody> HelicopterModel;    // the vehicle's body: every force goes here
  float TurnForce = 3;               // yaw strength and yaw smoothing rate (1/s)
  float ForwardForce = 10;           // forward push, m/s^2 at full forward input
  float ForwardTiltForce = 20;       // degrees of nose tilt at full forward input
  float TurnTiltForce = 30;          // degrees of bank at full turn input
  float EffectiveHeight = 100;       // world height (m) at which the lift reaches 0
  float turnTiltForcePercent = 1.5f; // yaw multiplier while moving forward
  float turnForcePercent = 1.3f;     // yaw strength of the turn keys

  float EngineForce() const { return _engineForce; }
  void setEngineForce(float value) { _engineForce = value; }

  Vec2 hMove{0, 0};   // control input: x turn (-1..1), y forward (-1..1)
  Vec2 hTilt{0, 0};   // current visual tilt: x bank, y pitch, degrees
  float hTurn = 0;    // smoothed yaw amount
  bool IsOnGround = true;   // touching something
  bool IAControll = false;  // flown without a player
  bool isOnTarget = false;  // (unpiloted) has reached its target: stop pushing
  float xSpeed = 150;       // turn input gain for "Mouse X"
  float ySpeed = 150;       // not used
  float smoothTime = 0.15f; // not used
  float x = 0, y = 0, z = 0;  // yaw and pitch at start; y gathers "Mouse Y"; not used further
  float yMinLimit = -10, yMaxLimit = 60;  // not used
  float distance = 10;      // not used
  Vec3 targetPos;           // the height target point of the current step
  bool isCarFlying = false;        // this controller belongs to a flying car
  Ref<GameObject> flayingCarShape; // the flying car's extra collision object, shown while flying
  float speedToMove = 1;           // 1/s: the pull toward the slider height
  float heliPowerShifting = kBoostReserve;  // boost reserve, 0..20
  float tempForwardForce = 0;      // ForwardForce as set, restored after a boost
  bool isPowerShift = false;       // boost is available (the reserve was full)
  float firstCurrentHeight = 0;    // height at start; not used
  float tempCurrentHeight = 0;     // height when enabled; not used

  void OnCreate() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnContactEnter(const Collision& contact) override;
  void OnContactStay(const Collision& contact) override;
  void OnContactExit(const Collision& contact) override;
  // Standing on something: a contact within the last few physics steps (IsOnGround follows the
  // first and last contacts only, and one contact ending clears it while another holds).
  bool grounded() const { return grounded_; }

  // The pressed-keys event of the control panel (every physics step).
  void OnKeyPressed(const std::vector<PressedKeyCode>& keys);
  // The flying car's lift spin-up, every 0.05 s after it is enabled.
  void EngineForceOnStart();
  // True while someone flies this vehicle (see the header).
  bool Piloted() const;
  // The lift share at height `h`: 1 at 0 and below, 0 at EffectiveHeight and above.
  float LiftShare(float h) const;

  static float ClampAngle(float angle, float min, float max);

 private:
  void Lift(Rigidbody& body);
  void Move(Rigidbody& body, float dt);
  void Tilt(float dt);
  void Steer(float dt);
  void Boost(float dt, bool piloted);

  float _engineForce = 0;  // lift acceleration, m/s^2 at full lift
  bool subscribed = false;
  mutable Ref<AIVehicle> record;      // the vehicle's traffic record, if any (looked up once)
  mutable bool recordLooked = false;
  static constexpr int kGroundSteps = 5;      // physics steps a contact counts as standing
  static constexpr float kRestMargin = 0.05f;  // m: a slider this little above still rests it
  bool grounded_ = false;
  int groundSteps_ = 0;
  bool touched_ = false;  // a contact came since the last physics step
  bool warnedHeight = false;
};

}  // namespace sky::game
