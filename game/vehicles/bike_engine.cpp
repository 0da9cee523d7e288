// The motorbike's gearbox and engine: gear changes (by hand or automatic), reverse, the
// engine speed the rear wheel feeds back, the torque it puts on it, the boost with its
// flames and sound, and the engine note.
#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/time/time.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/gear_shift.h"

namespace sky::game {

namespace {

constexpr float kRevLimit = 5500;        // engine RPM where the limiter cuts in
constexpr float kRevLimitDrop = 5200;    // RPM it drops to
constexpr float kLimitBrake = 2000;      // N m on the rear wheel at the speed limit
constexpr float kBoostSpeed = 50;        // display speed above which the boost runs
constexpr float kFlameRate = 50;         // flame particles per second at full boost
constexpr float kBoostVolume = 0.3f;

}  // namespace

void BikeControl::ShiftUp() {
  const float now = static_cast<float>(Time::timeSinceLevelLoad());
  if (ShiftGearUp({currentGear, NeutralGear, shiftDelay}, static_cast<int>(bikeSetting.gears.size()),
                  bikeSetting.automaticGear, now))
    shiftTime = 1;
}

void BikeControl::ShiftDown() {
  const float now = static_cast<float>(Time::timeSinceLevelLoad());
  if (ShiftGearDown({currentGear, NeutralGear, shiftDelay}, bikeSetting.automaticGear, now)) shiftTime = 2;
}

void BikeControl::AutomaticGearbox() {
  if (currentGear == 1 && accel < 0) {
    if (speed < 1) ShiftDown();
  } else if (currentGear == 0 && accel > 0) {
    if (speed < 5) ShiftUp();
  } else if (motorRPM > bikeSetting.shiftUpRPM && accel > 0 && speed > 10 && !brake) {
    ShiftUp();
  } else if (motorRPM < bikeSetting.shiftDownRPM && currentGear >= 2) {
    ShiftDown();
  }
}

void BikeControl::Reverse() {
  if (speed < 1) Backward = true;
  if (currentGear != 0 || bikeSetting.gears.empty()) {
    Backward = false;
    return;
  }
  if (Backward && speed < -10 * bikeSetting.gears[0]) accel = -accel;  // pulling back drives backwards
}

void BikeControl::EngineSpeed(float rpmSum, int driven) {
  const float average = driven > 0 ? rpmSum / static_cast<float>(driven) : 0;
  motorRPM = motorRPM * 0.95f + std::fabs(average * gearRatio()) * 0.05f;
  if (motorRPM > kRevLimit) motorRPM = kRevLimitDrop;
}

float BikeControl::Efficiency() const {
  if (efficiencyTable.empty() || efficiencyTableStep <= 0) return 1;
  const int last = static_cast<int>(efficiencyTable.size()) - 1;
  const int band = Clamp(static_cast<int>(motorRPM / efficiencyTableStep), 0, last);
  return efficiencyTable[static_cast<size_t>(band)];
}

void BikeControl::DriveTorque(WheelComponent& w) {
  WheelCollider& physics = *w.wheelPhysics;
  if (std::fabs(physics.rpm()) > std::fabs(wantedRPM) || brake || accel == 0 || NeutralGear) {
    physics.motorTorque = 0;
    return;
  }
  const float limit = currentGear >= 1 ? bikeSetting.LimitForwardSpeed : bikeSetting.LimitBackwardSpeed;
  if (speed >= limit) {
    physics.motorTorque = 0;
    physics.brakeTorque = kLimitBrake;
    return;
  }
  physics.motorTorque = gearRatio() * curTorque * Efficiency() + 0.9f * physics.motorTorque;
}

void BikeControl::Boost() {
  const float step = Time::deltaTime();
  const float share = Clamp01(10 * step);
  AudioSource* nitro = bikeSounds.nitro.get();
  ParticleEmitter* flames[2] = {bikeParticles.shiftParticle1.get(), bikeParticles.shiftParticle2.get()};
  if (shift && currentGear >= 2 && speed > kBoostSpeed && shifmotor) {
    shifting = true;
    if (powerShift == 0) shifmotor = false;
    powerShift = MoveTowards(powerShift, 0, 10 * step);
    if (nitro) {
      nitro->setVolume(Lerp(nitro->volume(), kBoostVolume, share));
      if (!nitro->isPlaying()) nitro->Play();
    }
    curTorque = powerShift > 0 ? bikeSetting.shiftPower : bikeSetting.bikePower;
    for (ParticleEmitter* f : flames)
      if (f) f->SetEmissionRate(Lerp(f->emissionRate(), powerShift > 0 ? kFlameRate : 0, share));
    return;
  }
  shifting = false;
  if (powerShift > 20) shifmotor = true;
  if (nitro) {
    nitro->setVolume(MoveTowards(nitro->volume(), 0, 2 * step));
    if (nitro->volume() == 0 && nitro->isPlaying()) nitro->Stop();
  }
  powerShift = MoveTowards(powerShift, 100, 5 * step);
  curTorque = bikeSetting.bikePower;
  for (ParticleEmitter* f : flames)
    if (f) f->SetEmissionRate(Lerp(f->emissionRate(), 0, share));
}

void BikeControl::EngineSound() {
  AudioSource* engine = bikeSounds.IdleEngine.get();
  if (!engine) return;
  // Equal shift-up and idle speeds would divide by 0: the note then rises over 1 RPM.
  const float span = std::max(bikeSetting.shiftUpRPM - bikeSetting.idleRPM, 1.0f);
  engine->setPitch(Clamp((motorRPM - bikeSetting.idleRPM) / span * 0.5f + 0.6f, 0.0f, 10.0f));
  engine->setVolume(MoveTowards(engine->volume(), std::fabs(accel) + 0.5f, 0.01f));
}

void BikeControl::SoundsOff(bool muted) {
  if (AudioSource* engine = bikeSounds.IdleEngine.get()) engine->setMute(muted);
  if (AudioSource* nitro = bikeSounds.nitro.get()) nitro->setMute(muted);
}

}  // namespace sky::game
