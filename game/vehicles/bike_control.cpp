#include "game/vehicles/bike_control.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/core/game_control.h"

namespace sky::game {

namespace {

constexpr float kTouchSteerRate = 0.07f;     // steering change per step, touch scheme
constexpr float kKeyboardSteerRate = 0.1f;   // the same, keyboard scheme
constexpr float kLeanTargetRate = 10;        // share per second the lean target follows the steering
constexpr float kLeanRate = 5;               // share per second the visible lean follows its target
constexpr float kFullLeanSpeed = 100;        // display speed from which the lean is whole
constexpr float kWheelieSinkFactor = 2 * 1.3f;  // the nose comes down this much faster than it rose
constexpr float kMarkSlip = 4.5f;            // m/s of slide before a tyre marks the road
constexpr float kUprightTolerance = 0.01f;   // degrees of roll left alone (no teleport for nothing)

}  // namespace

VehicleStatus BikeControl::vehicleStatus() const {
  const AIVehicle* ai = AIVScript.get();
  return ai ? ai->vehicleStatus : VehicleStatus::EmptyOff;
}

float BikeControl::gearRatio() const {
  const auto& gears = bikeSetting.gears;
  if (gears.empty()) return 0;
  return gears[static_cast<size_t>(Clamp(currentGear, 0, static_cast<int>(gears.size()) - 1))];
}

void BikeControl::OnCreate() {
  if (bikeSetting.automaticGear) NeutralGear = false;
  Transform& root = transform().root();
  AIVScript = root.gameObject().GetComponent<AIVehicle>();
  if (bikeSounds.horn && AIVScript) AIVScript->horn = bikeSounds.horn;
  if (vehicleStatus() == VehicleStatus::EmptyOff) {
    bikeOff = true;
    for (auto& lamp : bikeLights.brakeLights)
      if (lamp) lamp->SwitchOff();
  } else {
    bikeOff = false;
  }
  myBody = root.gameObject().GetComponent<Rigidbody>();
  if (GameObject* bar = bikeSetting.bikeSteer.get()) SteerRotation = bar->transform().localRotation();
  BuildWheels();
  for (WheelComponent& w : wheels) SetUpWheel(w);
  if (myBody) myBody->setCenterOfMass(bikeSetting.shiftCentre);
}

void BikeControl::BuildWheels() {
  const ConnectWheel& c = bikeWheels.wheels;
  wheels[0].wheel = c.wheelFront;
  wheels[0].axle = c.AxleFront;
  wheels[0].drive = false;
  wheels[0].maxSteer = bikeSetting.maxSteerAngle;
  wheels[1].wheel = c.wheelBack;
  wheels[1].axle = c.AxleBack;
  wheels[1].drive = true;
  wheels[1].maxSteer = 0;
  for (WheelComponent& w : wheels) {
    GameObject* model = w.wheel.get();
    GameObject* axle = w.axle.get();
    if (!model || !axle) continue;
    w.pos_y = axle->transform().localPosition().y;
    w.startPos = axle->transform().localPosition();
    // The raycast wheel rides on its own child of the bike, where the model stands, on the
    // bike's centre line.
    GameObject& mount = scene().CreateObject(model->name(), &transform());
    mount.setLayer(gameObject().layer());
    mount.transform().SetPositionAndRotation(model->transform().position(), transform().rotation());
    Vec3 local = mount.transform().localPosition();
    local.x = 0;
    mount.transform().setLocalPosition(local);
    w.wheelPhysics = &mount.AddComponent<WheelCollider>();
    w.wheelPhysics->groundLayers = wheelGroundLayers;
    // A bike leans through its turns: only a real slide marks the road, not the few metres
    // a second a leaning tyre gives sideways.
    auto& marks = mount.AddComponent<WheelSkidmarks>();
    marks.slipThreshold = kMarkSlip;
    marks.width = 0.14f;
    w.skidmarks = &marks;
  }
}

void BikeControl::Update() {
  const VehicleStatus rider = vehicleStatus();
  if (rider == VehicleStatus::EmptyOff) {
    SoundsOff(true);
  } else if (bikeOff) {
    SoundsOff(false);
    bikeOff = false;
  }
  if (AIVehicle* ai = AIVScript.get()) {
    if (rider == VehicleStatus::AI) {
      ai->AIActive = true;
    } else {
      ai->AIActive = false;
      if (rider == VehicleStatus::Player) {
        ai->automaticGear = bikeSetting.automaticGear;
        ai->neutralGear = NeutralGear;
        ai->currentGear = currentGear;
        ai->motorRPM = motorRPM;
        ai->powerShift = powerShift;
        if (!bikeSetting.automaticGear) {
          if (Input::GetKeyDown(KeyCode::PageUp)) ShiftUp();
          if (Input::GetKeyDown(KeyCode::PageDown)) ShiftDown();
        }
      }
    }
  }

  const float dt = Time::deltaTime();
  steer2 = LerpAngle(steer2, steer * -bikeSetting.maxSteerAngle, Clamp01(kLeanTargetRate * dt));
  MotorRotation = LerpAngle(MotorRotation, steer2 * bikeSetting.maxTurn * Clamp01(speed / kFullLeanSpeed),
                            Clamp01(kLeanRate * dt));
  // LerpAngle may wrap into 0..360; the lean is kept signed.
  MotorRotation = DeltaAngle(0, MotorRotation);
  steer2 = DeltaAngle(0, steer2);
  if (GameObject* bar = bikeSetting.bikeSteer.get()) {
    const WheelCollider* front = wheels[0].wheelPhysics.get();
    const float angle = front ? front->steerAngle : 0;
    bar->transform().setLocalRotation(SteerRotation * Quat::AngleAxis(angle, Vec3::up()));
  }
  GameObject* body = bikeSetting.MainBody.get();
  if (crash) {
    if (body) body->transform().setLocalRotation(Quat::identity());
    Wheelie = 0;
    return;
  }
  KeepUpright();

  Wheelie = Clamp(Wheelie, 0.0f, bikeSetting.maxWheelie);
  if (shifting) {
    // The slower the bike, the faster the nose lifts (boost runs only well above standing).
    Wheelie += bikeSetting.speedWheelie * dt / std::max(speed / 50, 0.1f);
  } else {
    Wheelie = MoveTowards(Wheelie, 0, kWheelieSinkFactor * bikeSetting.speedWheelie * dt);
  }
  Wheelie = Clamp(Wheelie, 0.0f, bikeSetting.maxWheelie);
  deltaRotation1 = Quat::Euler(-Wheelie, 0, MotorRotation);
  if (body) body->transform().setLocalRotation(deltaRotation1);
}

void BikeControl::KeepUpright() {
  Transform& root = transform();
  const float roll = root.eulerAngles().z;
  flipRotate = (roll > 90 && roll < 270) ? 180.0f : 0.0f;
  // The body's roll is taken out (back upright, or fully over when it lies upside down);
  // the visible body then leans from that upright frame.
  deltaRotation2 = Quat::Euler(0, 0, flipRotate - roll);
  if (std::fabs(DeltaAngle(roll, flipRotate)) > kUprightTolerance) root.setRotation(root.rotation() * deltaRotation2);
}

void BikeControl::ReadInputs(VehicleStatus rider) {
  switch (rider) {
    case VehicleStatus::Player: {
      const GameControl* hub = GameControl::manager;
      const ControlMode mode = hub ? hub->controlMode : ControlMode::simple;
      if (mode == ControlMode::touch) {
        accel = GameControl::accelFwd != 0 ? GameControl::accelFwd : GameControl::accelBack;
        steer = MoveTowards(steer, GameControl::steerAmount, kTouchSteerRate);
        brake = GameControl::brake;
        shift = GameControl::shift;
      } else {
        accel = 0;
        shift = false;
        brake = false;
        if (!crash) {
          steer = MoveTowards(steer, Input::GetAxis("Horizontal"), kKeyboardSteerRate);
          accel = Input::GetAxis("Vertical");
          brake = Input::GetButton("Jump");
          shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        } else {
          steer = 0;
        }
      }
      break;
    }
    case VehicleStatus::AI:
      if (const AIVehicle* ai = AIVScript.get()) {
        accel = ai->AIAccel;
        steer = ai->AISteer;
        brake = ai->AIBrake;
      }
      break;
    case VehicleStatus::EmptyOn:
      accel = 0;
      steer = 0;
      brake = false;
      shift = false;
      break;
    case VehicleStatus::EmptyOff:
      break;  // a parked bike keeps its last inputs
  }
}

void BikeControl::FixedUpdate() {
  Rigidbody* body = myBody.get();
  if (!body) return;
  const VehicleStatus rider = vehicleStatus();
  speed = body->velocity().magnitude() * kSpeedFactor;
  if (AIVehicle* ai = AIVScript.get()) ai->vehicleSpeed = speed;
  if (!crash) {
    if (body->constraints() != RigidbodyConstraints::FreezeRotationZ)
      body->setConstraints(RigidbodyConstraints::FreezeRotationZ);
    if (body->centerOfMass() != bikeSetting.shiftCentre) body->setCenterOfMass(bikeSetting.shiftCentre);
  } else {
    if (body->constraints() != RigidbodyConstraints::None) body->setConstraints(RigidbodyConstraints::None);
    if (body->centerOfMass() != Vec3{}) body->setCenterOfMass({});
  }

  ReadInputs(rider);
  if (rider != VehicleStatus::EmptyOff) Lamps();
  if (bikeSetting.automaticGear) AutomaticGearbox();
  Reverse();
  wantedRPM = accel * 5500 * 0.1f + wantedRPM * 0.9f;

  float rpmSum = 0;
  int driven = 0;
  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelComponent& w = wheels[i];
    WheelCollider* physics = w.wheelPhysics.get();
    if (!physics) continue;
    const bool rear = i == 1;
    if (w.drive) {
      float contribution = physics->rpm();
      if (NeutralGear) {
        contribution = 2 * bikeSetting.idleRPM * accel;
      } else if (brake && currentGear <= 1) {
        contribution = bikeSetting.idleRPM * accel;
      }
      rpmSum += contribution;
      ++driven;
    }
    if (physics->enabled() == crash) physics->setEnabled(!crash);
    if (GameObject* model = w.wheel.get())
      if (Collider* shape = model->GetComponent<Collider>(); shape && shape->enabled() != crash) shape->setEnabled(crash);
    Brakes(w, rear);
    if (rear) Grip(w);
    Boost();
    WheelModel(w);
    GroundContact(w, rear, i);
  }
  EngineSpeed(rpmSum, driven);
  for (WheelComponent& w : wheels) {
    if (!w.wheelPhysics) continue;
    if (w.drive) DriveTorque(w);
    Steering(w);
  }
  if (rider != VehicleStatus::EmptyOff) EngineSound();
}

void BikeControl::OnContactEnter(const Collision&) {
  AudioSource* sound = bikeSounds.crash.get();
  if (!sound || sound->isPlaying()) return;
  const float v = myBody ? myBody->velocity().magnitude() : 0;
  sound->setVolume(std::max(v / 10, 0.1f));
  sound->Play();
}

void BikeControl::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("water")) return;
  // Only the bike the player rides drowns its rider: a parked or AI bike rolling into
  // the sea while the player rides another one does not end the play.
  if (!GlobalConstant::isOnBike || vehicleStatus() != VehicleStatus::Player) return;
  GlobalConstant::isOnBike = false;
  GlobalConstant::isGameOver = true;
}

}  // namespace sky::game
