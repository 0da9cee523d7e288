// The drive controller of every motorbike: the player's, the AI-ridden and the parked ones.
// The two-wheeled sibling of VehicleControl: the same gearbox, engine model, efficiency
// table, boost reserve, lamps, ground effects and engine note, on two raycast wheels (the
// front one steers, the rear one drives, brakes under the hand brake and loses grip then).
// The physics body never rolls (its roll axis is frozen and any roll left is taken out
// every frame); what the rider sees lean into a turn and lift its nose in a wheelie is the
// visible body (`MainBody`), turned every frame by `MotorRotation` and `Wheelie`.
//
// Files: bike_control.cpp (creation, the frame, the step's order, contacts and water),
// bike_engine.cpp (gears, engine speed, drive torque, boost, engine note) and
// bike_wheels.cpp (wheel set-up, braking, grip, steering, the wheel models, ground
// contact and skid effects). Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/colour.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "engine/vehicle/wheel_collider.h"
#include "engine/vehicle/wheel_skidmarks.h"
#include "game/vehicles/car_lamp.h"
#include "game/world/ai_vehicle.h"

namespace sky {
class Rigidbody;
}

namespace sky::game {

class BikeControl : public Component {
 public:
  // Display speed is the body's speed in m/s times this.
  static constexpr float kSpeedFactor = 2.7f;
  // The rear grip divisor never goes below this (a hand brake pulled from rest with a
  // zero slip target would otherwise divide the grip by 0).
  static constexpr float kMinSlip = 0.01f;

  struct ConnectWheel {
    Ref<GameObject> wheelFront, wheelBack;  // wheel models
    Ref<GameObject> AxleFront, AxleBack;    // the nodes that carry them up and down
  };
  struct WheelSetting {
    float Radius = 0.32f;    // m
    float Weight = 12.0f;    // kg per wheel
    float Distance = 0.15f;  // m of suspension travel
  };
  struct BikeWheels {
    ConnectWheel wheels;
    WheelSetting setting;
  };
  struct BikeLights {
    std::vector<Ref<CarLamp>> brakeLights;
  };
  struct BikeSounds {
    Ref<AudioSource> IdleEngine, horn, crash, nitro;
  };
  struct BikeParticles {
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
  struct BikeSetting {
    bool showNormalGizmos = false;      // editor drawing only
    std::vector<HitGround> hitGround;   // one per ground kind
    Ref<GameObject> MainBody;           // the visible body that leans and lifts
    Ref<GameObject> bikeSteer;          // the handlebar, may be absent
    float maxWheelie = 20;              // degrees
    float speedWheelie = 30;            // degrees per second at display speed 50
    float slipBrake = 3;                // rear grip divisor the hand brake heads for
    float springs = 30000;              // N/m per wheel
    float dampers = 2500;               // N s/m per wheel
    float bikePower = 16;               // engine torque factor
    float shiftPower = 30;              // the same while boosting
    float brakePower = 800;             // N m per braking wheel
    Vec3 shiftCentre{0, 0.3f, 0};       // m, the centre of mass in the bike's axes
    float maxSteerAngle = 30;           // degrees
    float maxTurn = 1;                  // lean per degree of steer2 at full speed
    float shiftDownRPM = 1000;
    float shiftUpRPM = 2000;
    float idleRPM = 700;
    float stiffness = 1.5f;             // tyre grip factor
    bool automaticGear = true;
    std::vector<float> gears{-2.5f, 3.0f, 2.2f, 1.7f, 1.35f, 1.1f};  // [0] reverse (< 0)
    float LimitBackwardSpeed = 15;      // display speed
    float LimitForwardSpeed = 150;      // display speed
  };
  struct WheelComponent {
    Ref<GameObject> wheel;              // the wheel model
    Ref<GameObject> axle;               // its axle node
    Ref<WheelCollider> wheelPhysics;    // its raycast wheel
    Ref<WheelSkidmarks> skidmarks;      // the dark strips it lays
    Vec3 startPos;                      // the axle's local position at creation
    float rotation = 0;                 // spin angle, degrees
    float maxSteer = 0;                 // degrees
    bool drive = false;                 // driven wheel
    float pos_y = 0;                    // the axle's local height at creation
    Ref<GameObject> skid;               // the skid effect, made on first contact
    bool looseGround = false;           // the ground under it last step was loose
  };

  Ref<AIVehicle> AIVScript;
  BikeWheels bikeWheels;
  LayerMask wheelGroundLayers = layers::kDefaultRaycastLayers;  // what the wheels may stand on
  BikeLights bikeLights;
  BikeSounds bikeSounds;
  BikeParticles bikeParticles;
  std::array<Ref<GameObject>, 4> Particle;  // per-wheel skid effects (0 front, 1 rear)
  BikeSetting bikeSetting;
  Quat SteerRotation;        // the handlebar's rest rotation
  bool grounded = true;      // the last wheel handled touches the ground
  float MotorRotation = 0;   // visible lean of the body, degrees
  bool crash = false;        // the bike is down: wheels off, free rotation
  float steer = 0;           // current steering, -1..1
  bool brake = false;        // hand brake held
  float slip = 0;            // grip divisor of the rear wheel
  bool Backward = false;     // reverse driving allowed
  float steer2 = 0;          // smoothed lean target, degrees
  float accel = 0;           // current throttle, -1..1
  bool shifmotor = false;    // boost may engage
  float curTorque = 100;     // engine torque factor in use
  float powerShift = 100;    // boost reserve, 0..100
  bool shift = false;        // boost requested
  float flipRotate = 0;      // 0, or 180 while the bike lies upside down
  float speed = 0;           // display speed
  std::vector<float> efficiencyTable{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f, 1.0f, 0.95f, 0.8f,
                                     0.7f, 0.6f, 0.5f,  0.45f, 0.4f, 0.36f, 0.33f, 0.3f, 0.2f, 0.1f, 0.05f};
  float efficiencyTableStep = 250;  // RPM width of one band
  float shiftDelay = 0;      // level time before which no gear change is taken
  float Pitch = 0, PitchDelay = 0;  // not used
  float shiftTime = 0;       // 1 after an upshift, 2 after a downshift
  bool bikeOff = true;       // the engine sounds are muted
  int currentGear = 0;       // index into bikeSetting.gears; 0 is reverse
  bool NeutralGear = true;   // neutral engaged (manual gearbox)
  float motorRPM = 0;
  float wantedRPM = 0;
  float w_rotate = 0;        // wheel spin angle held while braking
  Ref<Rigidbody> myBody;
  bool shifting = false;     // boost runs this step
  float Wheelie = 0;         // current wheelie, degrees
  Quat deltaRotation1, deltaRotation2;  // the visible body's rotation and the roll correction
  std::array<WheelComponent, 2> wheels;  // front, rear

  void OnCreate() override;
  void Update() override;
  void FixedUpdate() override;
  void OnContactEnter(const Collision& contact) override;
  void OnTriggerEnter(Collider& other) override;

  void ShiftUp();
  void ShiftDown();

  // The rider as the AIVehicle says (EmptyOff without one).
  VehicleStatus vehicleStatus() const;
  // The gear ratio in use (0 for an empty gearbox).
  float gearRatio() const;

 private:
  // --- bike_control.cpp ---
  void BuildWheels();
  void ReadInputs(VehicleStatus rider);
  void KeepUpright();
  // --- bike_engine.cpp ---
  void AutomaticGearbox();
  void Reverse();
  void EngineSpeed(float rpmSum, int driven);
  void DriveTorque(WheelComponent& w);
  float Efficiency() const;
  void Boost();
  void EngineSound();
  void SoundsOff(bool muted);
  // --- bike_wheels.cpp ---
  void SetUpWheel(WheelComponent& w);
  // Braking of one wheel (the hand brake alone holds the rear one only).
  void Brakes(WheelComponent& w, bool rear);
  void Grip(WheelComponent& w);
  void WheelModel(WheelComponent& w);
  void GroundContact(WheelComponent& w, bool rear, size_t slot);
  void Steering(WheelComponent& w);
  void Lamps();
};

}  // namespace sky::game
