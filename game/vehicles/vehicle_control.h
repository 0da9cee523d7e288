// The drive controller of every four-wheeled car: the player's, the AI traffic's and the
// parked ones. Every physics step it turns the current driver's inputs (the player's
// controls while the car's AIVehicle says Player, the AI's while it says AI) into motor
// torque, brake torque and steer angles on four raycast wheels, runs the engine with its
// gearbox and efficiency curve, keeps the boost reserve, and drives the visible wheels,
// the lamps, the skid effects and the sounds. Every frame it keeps the engine sound on or
// off and hands the gauge data to the AIVehicle for the HUD.
//
// The work is split by file: vehicle_control.cpp (creation, the frame, the step's order,
// contacts), car_gearbox.cpp (gears, engine speed, drive torque), car_wheels.cpp (braking,
// grip, steering, the wheel models) and car_effects.cpp (boost, drift, skids, lamps,
// engine sound). Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "engine/vehicle/wheel_collider.h"
#include "game/base/status_in_game.h"
#include "game/vehicles/car_lamp.h"
#include "game/world/ai_vehicle.h"

namespace sky {
class Rigidbody;
}

namespace sky::game {

class VehicleControl : public Component {
 public:
  // Display speed is the body's speed in m/s times this.
  static constexpr float kSpeedFactor = 2.7f;
  // The grip divisor (slip + slip2) never goes below this: a car braking on its very first
  // step has not built any slip yet.
  static constexpr float kMinGripDivisor = 0.01f;

  struct ConnectWheel {
    bool frontWheelDrive = false;
    Ref<GameObject> frontRight, frontLeft;  // wheel models
    bool backWheelDrive = true;
    Ref<GameObject> backRight, backLeft;
  };
  struct WheelSetting {
    float Radius = 0.35f;    // m
    float Weight = 20.0f;    // kg per wheel
    float Distance = 0.2f;   // m of suspension travel
  };
  struct CarWheels {
    ConnectWheel wheels;
    WheelSetting setting;
  };
  struct CarLights {
    std::vector<Ref<CarLamp>> brakeLights;
    std::vector<Ref<CarLamp>> reverseLights;
  };
  struct CarSounds {
    Ref<AudioSource> IdleEngine, crash, horn, nitro, closeDoor, openDoor, breakSound;
  };
  struct CarParticles {
    const Template* brakeParticleTemplate = nullptr;  // skid effect: a ParticleEmitter and an AudioSource
    Ref<ParticleEmitter> shiftParticle1, shiftParticle2;  // boost flames
  };
  struct HitGround {
    std::string tag;            // the tag of the ground's collision shape
    bool grounded = false;      // loose ground: dust at any speed above 5
    AudioClipPtr brakeSound;    // skidding on it
    AudioClipPtr groundSound;   // rolling on it
    Colour brakeColor{0.3f, 0.3f, 0.3f};  // tint of the skid effect
  };
  struct CarSetting {
    Ref<GameObject> carSteer;           // the steering-wheel model, may be absent
    std::vector<HitGround> hitGround;   // one per ground kind
    float springs = 30000;              // N/m per wheel
    float dampers = 3000;               // N s/m per wheel
    float carPower = 25;                // engine torque factor
    float brakePower = 2500;            // N m per braking wheel
    Vec3 shiftCentre{0, -0.3f, 0};      // m, the centre of mass in the car's axes
    float maxSteerAngle = 30;           // degrees
    float shiftDownRPM = 800;
    float shiftUpRPM = 1600;
    float idleRPM = 500;
    float stiffness = 1;                // tyre grip factor
    // The tyres' peak grip the wheels are made with (N): forward, and sideways at display
    // speed 50 (the sideways peak follows the speed from there).
    float forwardGrip = 4000;
    float sidewaysGrip = 4000;
    bool automaticGear = true;
    std::vector<float> gears{-3.0f, 3.2f, 2.2f, 1.6f, 1.2f, 1.0f};  // [0] reverse (< 0)
    float LimitBackwardSpeed = 30;      // display speed
    float LimitForwardSpeed = 120;      // display speed
  };
  struct WheelComponent {
    Ref<GameObject> wheel;              // the wheel model
    Ref<WheelCollider> wheelPhysics;    // its raycast wheel
    Vec3 startPos;                      // the raycast wheel's local position (its mount)
    float rotation = 0;                 // spin angle, degrees
    float rotation2 = 0;                // displayed steer angle, degrees
    float maxSteer = 0;                 // degrees
    bool drive = false;                 // driven wheel
    float pos_y = 0;                    // the model's local rest height (upper bound of its travel)
    float baseSideExtremum = 1;         // the sideways extremum value at creation
    Ref<GameObject> skid;               // the skid effect, made on first contact
    bool looseGround = false;           // the ground under it last step was loose
  };

  Ref<AIVehicle> AIVScript;
  CarWheels carWheels;
  LayerMask wheelGroundLayers = layers::kDefaultRaycastLayers;  // what the wheels may stand on
  CarLights carLights;
  CarSounds carSounds;
  CarParticles carParticles;
  CarSetting carSetting;

  float steer = 0;           // current steering, -1..1
  float accel = 0;           // current throttle, -1..1
  bool brake = false;        // hand brake held
  bool shifmotor = false;    // boost may engage
  float curTorque = 100;     // engine torque factor in use
  float powerShift = 100;    // boost reserve, 0..100
  bool shift = false;        // boost requested
  float speed = 0;           // display speed
  float lastSpeed = -10;     // display speed of the previous step
  bool carOff = true;        // the engine sound is muted
  std::vector<float> efficiencyTable{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f, 1.0f, 0.95f, 0.8f,
                                     0.7f, 0.6f, 0.5f,  0.45f, 0.4f, 0.36f, 0.33f, 0.3f, 0.2f, 0.1f, 0.05f};
  float efficiencyTableStep = 250;  // RPM width of one band
  float shiftTime = 0;       // 1.5 after an upshift, 2 after a downshift
  float shiftDelay = 0;      // level time before which no gear change is taken
  Ref<StatusInGame> status;
  int currentGear = 0;       // index into carSetting.gears; 0 is reverse
  bool NeutralGear = true;   // neutral engaged (manual gearbox)
  float motorRPM = 0;
  bool Backward = false;     // reverse driving allowed
  float wantedRPM = 0;
  float w_rotate = 0;        // wheel spin angle held while braking
  float slip = 0;            // grip divisor from braking and speed
  float slip2 = 0;           // grip divisor from collisions with other cars
  Vec3 steerCurAngle;        // rest angles of the steering-wheel model
  Ref<Rigidbody> myBody;
  std::array<WheelComponent, 4> wheels;  // front right, front left, back right, back left
  Ref<GameObject> BackLeftWheel, BackRightWheel;
  Ref<GameObject> Particle2, Particle3;  // the two drift effects
  bool DriftParticlActive = false;       // a drift's effects are out

  void OnCreate() override;
  void Update() override;
  void FixedUpdate() override;
  void OnContactEnter(const Collision& contact) override;
  void OnContactStay(const Collision& contact) override;
  void OnTriggerEnter(Collider& other) override;

  void ShiftUp();
  void ShiftDown();

  // The driver as the AIVehicle says (EmptyOff without one).
  VehicleStatus vehicleStatus() const;
  // True when at least one axle is driven.
  bool hasDrive() const { return carWheels.wheels.frontWheelDrive || carWheels.wheels.backWheelDrive; }
  // The gear ratio in use (0 for an empty gearbox).
  float gearRatio() const;

 private:
  // --- vehicle_control.cpp ---
  void BuildWheels();
  void ReadInputs(VehicleStatus driver);
  // --- car_gearbox.cpp ---
  void AutomaticGearbox();
  void Reverse();
  void EngineSpeed(float rpmSum, int driven);
  void DriveTorque(WheelComponent& w, float previousTorque);
  float Efficiency() const;
  // --- car_wheels.cpp ---
  void SetUpWheel(WheelComponent& w);
  // Braking and slip of one wheel (front = one of the two front wheels).
  void Brakes(WheelComponent& w, bool front);
  void Grip(WheelComponent& w);
  void WheelModel(WheelComponent& w);
  void Steering(WheelComponent& w);
  // --- car_effects.cpp ---
  void DriftEffects();
  void Lamps();
  void Boost();
  void GroundEffects(WheelComponent& w, bool rear);
  void EngineSound();
  void SoundsOff(bool muted);
};

}  // namespace sky::game
