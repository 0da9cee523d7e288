// Drives a floating boat (its Buoyancy keeps it up): every physics step a forward force
// that builds up and dies away with the throttle, a pitch torque from the throttle and a
// yaw and roll torque from the steering, the outboard motors swung with the steering and
// the engine sound's pitch bent with the throttle.
//
// The throttle and steering come every frame from the device's tilt, measured against the
// rest tilt taken at start (initPosition); on a desktop without a tilt sensor they come
// from the keyboard ("Vertical", "Horizontal") or the on-screen car pedals, as a car's
// would. Either is read only while the player sits in the boat (the car get-in machine
// has seated the player at the boat's seat); an empty boat gets no input. With
// readControls off the inputs are only what setInputs gives. Main thread only.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky {
class Rigidbody;
}

namespace sky::game {

class BoatController : public Component {
 public:
  // The device's acceleration reading (in g, device axes), or false when there is no tilt
  // sensor; null (a desktop) means no sensor.
  using TiltReader = bool (*)(Vec3& acceleration);
  static inline TiltReader readTilt = nullptr;

  static constexpr float kMotorSwing = -70.0f;  // degrees of motor yaw at full steering
  static constexpr float kMotorRate = 10.0f;    // share of the gap closed per second
  static constexpr float kPitchRate = 0.5f;     // of the engine sound, per second
  static constexpr float kReversePitch = 0.7f;

  std::vector<Ref<GameObject>> m_motors;
  bool m_enableAudio = true;
  Ref<AudioSource> m_boatSound;
  float m_boatAudioMinPitch = 0.4f;
  float m_boatAudioMaxPitch = 1.2f;
  float m_FinalSpeed = 100;             // newtons of forward force at full throttle
  float m_InertiaFactor = 0.005f;       // share of m_FinalSpeed gained or lost per step
  float m_turningFactor = 2;            // N m of yaw torque per unit of steering
  float m_accelerationTorqueFactor = 35;
  float m_turningTorqueFactor = 35;
  float m_verticalInput = 0;            // throttle -1..1
  float m_horizontalInput = 0;          // steering -1..1
  Ref<Rigidbody> m_body;
  Vec2 m_androidInputInit;              // rest tilt: x = acceleration y, y = acceleration x
  float accel = 0;                      // current forward force, newtons
  float accelBreak = 0;                 // reverse limit: 0.3 x m_FinalSpeed
  bool readControls = true;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void setInputs(float vertical, float horizontal);
  void initPosition();
  static float Lerp(float from, float to, float t);

  // The player sits in this boat (its seat holds a seated driver).
  bool driven() const;
  // Whether a player getting out onto `handle` (the boat's handle point) lands on solid
  // ground (the pier, the quay) within kLandingDrop under it: never out on the water.
  bool CanLandAt(const GameObject& handle) const;
  static constexpr float kLandingDrop = 1.5f;  // m
  // Speed along the boat's heading, m/s (negative going astern).
  float forwardSpeed() const;

  // Throttle (x) and steering (y) from the acceleration reading `a` against the rest
  // reading `rest` (x = its acceleration y, y = its acceleration x); never longer than 1.
  static Vec2 TiltInput(Vec2 rest, Vec3 a);
  // One physics step of the forward force for throttle v: towards v x F by F x I a step
  // going ahead, down by F x I when idle, down by 2 F x I to the reverse limit astern.
  static float StepForce(float force, float v, float F, float I, float reverseLimit);

 private:
  // Throttle and steering from the acceleration reading `a`, against the rest tilt.
  void ReadTilt(Vec3 a);
  void ReadKeysOrPedals();
};

}  // namespace sky::game
