// What the car shows and sounds: the boost and its flames, drift smoke, the wheels' skid
// effects by ground kind, the brake and reverse lamps and the engine note.
#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/vehicle/wheel_hit.h"
#include "game/base/global_constant.h"
#include "game/vehicles/vehicle_control.h"

namespace sky::game {

namespace {

constexpr float kDriftSteer = 0.5f;       // |steer| above which a fast car drifts
constexpr float kDriftSpeed = 20;         // display speed
constexpr float kDriftLife = 5;           // s a drift's smoke lives
constexpr float kBoostTorque = 500;       // torque factor while boosting
constexpr float kFlameRate = 50;          // flame particles per second at full boost

// Closes the given share of the remaining gap on each call, so the fade slows as it nears the
// target: from 0.3 towards 0 with a share of 0.2 the volume goes 0.24, 0.192, 0.154. Code that
// needs real silence has to cut it off itself, as GroundEffects does below 0.01.
void FadeVolume(AudioSource& source, float target, float share) {
  source.setVolume(Lerp(source.volume(), target, share));
}

}  // namespace

// Mutes just the engine and nitro sources; skid and door sounds are not touched here.
void VehicleControl::SoundsOff(bool muted) {
  if (AudioSource* engine = carSounds.IdleEngine.get()) engine->setMute(muted);
  if (AudioSource* nitro = carSounds.nitro.get()) nitro->setMute(muted);
}

// DriftParticlActive marks a drift under way: the smoke is spawned on its first step, and the flag
// drops once steering or speed falls back, so the next drift gets a fresh pair.
void VehicleControl::DriftEffects() {
  AudioSource* skid = carSounds.breakSound.get();
  const bool drifting = std::fabs(steer) > kDriftSteer && speed > kDriftSpeed;
  if (!drifting) {
    DriftParticlActive = false;
    if (skid && skid->isPlaying()) skid->Stop();
    return;
  }
  // One sound and one pair of smoke trails for the whole drift.
  if (skid && !skid->isPlaying()) skid->Play();
  if (DriftParticlActive) return;
  DriftParticlActive = true;
  const Template* smoke = carParticles.brakeParticleTemplate;
  if (!smoke) return;
  auto spawnAt = [&](const Ref<GameObject>& wheel) -> Ref<GameObject> {
    if (!wheel) return nullptr;
    GameObject& copy = scene().Spawn(*smoke, wheel->transform().position(), transform().rotation(), &transform());
    // The removal is timed from the spawn, not from the end of the drift, so a drift longer than
    // kDriftLife gets no second pair.
    scene().Destroy(copy, kDriftLife);
    return &copy;
  };
  Particle2 = spawnAt(BackRightWheel);
  Particle3 = spawnAt(BackLeftWheel);
}

void VehicleControl::Lamps() {
  // Below speed 1 the brake lamps are lit with no pedal pressed, so a standing car shows them.
  const float brakeTarget = (brake || accel < 0 || speed < 1) ? CarLamp::kOn : 0;
  const float reverseTarget = (speed > 2 && currentGear == 0) ? CarLamp::kOn : 0;
  for (auto& lamp : carLights.brakeLights)
    if (lamp) lamp->MoveTowards(brakeTarget);
  for (auto& lamp : carLights.reverseLights)
    if (lamp) lamp->MoveTowards(reverseTarget);
}

// powerShift is the boost charge. It drains by 10 per second while boosting and refills by 5 per
// second up to 100, so a full charge lasts about 10 s and takes about 20 s to come back.
void VehicleControl::Boost() {
  const float step = Time::deltaTime();
  const float share = Clamp01(10 * step);
  AudioSource* nitro = carSounds.nitro.get();
  ParticleEmitter* flames[2] = {carParticles.shiftParticle1.get(), carParticles.shiftParticle2.get()};
  const bool running = shift && currentGear >= 2 && speed > 50 && shifmotor && std::fabs(steer) < 0.2f;
  if (running) {
    GlobalConstant::isPowerShifting = true;
    // An empty charge clears shifmotor, which blocks the boost from the next call on. It is set
    // again only above 20, about 4 s of refilling, so holding the button cannot make the boost
    // stutter around 0. Letting go before the charge is empty leaves shifmotor set, and the boost
    // can resume at once.
    if (powerShift == 0) {
      shifmotor = false;
      GlobalConstant::isPowerShifting = false;
    }
    powerShift = MoveTowards(powerShift, 0, 10 * step);
    if (nitro) {
      FadeVolume(*nitro, 1, share);
      if (!nitro->isPlaying()) nitro->Play();
    }
    curTorque = kBoostTorque;
    for (ParticleEmitter* f : flames)
      if (f) f->SetEmissionRate(Lerp(f->emissionRate(), powerShift == 0 ? 0 : kFlameRate, share));
    return;
  }
  if (powerShift > 20) shifmotor = true;
  if (nitro) {
    nitro->setVolume(MoveTowards(nitro->volume(), 0, 2 * step));
    if (nitro->volume() == 0 && nitro->isPlaying()) nitro->Stop();
  }
  powerShift = MoveTowards(powerShift, 100, 5 * step);
  curTorque = carSetting.carPower;
  for (ParticleEmitter* f : flames)
    if (f) f->SetEmissionRate(Lerp(f->emissionRate(), 0, share));
  if (speed <= 20 && vehicleStatus() == VehicleStatus::Player) GlobalConstant::isPowerShifting = false;
}

void VehicleControl::GroundEffects(WheelComponent& w, bool rear) {
  WheelCollider& physics = *w.wheelPhysics;
  WheelHit hit;
  GameObject* skid = w.skid.get();
  ParticleEmitter* dust = skid ? skid->GetComponent<ParticleEmitter>() : nullptr;
  AudioSource* sound = skid ? skid->GetComponent<AudioSource>() : nullptr;
  if (!physics.GetGroundHit(hit)) {
    if (dust) dust->SetEmissionEnabled(false);
    return;
  }
  // The skid object is made at the wheel's first ground contact and then reused, moved to the
  // contact point on each later call.
  if (!skid && carParticles.brakeParticleTemplate) {
    GameObject& copy = scene().Spawn(*carParticles.brakeParticleTemplate, physics.transform().position(),
                                     transform().rotation(), &transform());
    copy.setName("WheelParticle");
    w.skid = &copy;
    skid = &copy;
    dust = copy.GetComponent<ParticleEmitter>();
    sound = copy.GetComponent<AudioSource>();
  }
  const float sideSlip = std::fabs(hit.sidewaysSlip);
  const bool rolling = (!brake && sideSlip <= 0.5f) || speed <= 1;
  if (hit.collider) {
    for (const HitGround& ground : carSetting.hitGround) {
      if (!hit.collider->gameObject().CompareTag(ground.tag)) continue;
      w.looseGround = ground.grounded;
      if (sound) {
        const AudioClipPtr& wanted = rolling ? ground.groundSound : ground.brakeSound;
        // While rolling, the clip changes only when the source is silent, so a playing sound is
        // not cut; braking or sliding switches it at once.
        if (wanted && sound->clip() != wanted && (!rolling || !sound->isPlaying())) sound->setClip(wanted);
      }
      if (dust) dust->SetStartColour(ground.brakeColor);
    }
  }
  if (skid) skid->transform().setPosition(hit.point);
  const bool dusty = w.looseGround && speed > 5 && !brake;
  const bool skidding = speed > 1 && ((brake && rear) || accel < 0 || sideSlip > 0.6f);
  if (dusty || skidding) {
    if (dust) dust->SetEmissionEnabled(true);
    if (sound) {
      sound->setVolume(dusty ? 0.2f : 0.3f);
      if (!sound->isPlaying()) sound->Play();
    }
    return;
  }
  if (dust) dust->SetEmissionEnabled(false);
  if (sound) {
    FadeVolume(*sound, 0, Clamp01(10 * Time::deltaTime()));
    if (sound->volume() < 0.01f && sound->isPlaying()) sound->Stop();
  }
}

void VehicleControl::EngineSound() {
  AudioSource* engine = carSounds.IdleEngine.get();
  if (!engine) return;
  // The floor of 1 keeps the division valid when both RPM settings are equal. The pitch is 0.6 at
  // idle and 1.1 at shiftUpRPM; halfway between them it is 0.85.
  const float span = std::max(carSetting.shiftUpRPM - carSetting.idleRPM, 1.0f);
  engine->setPitch(Clamp((motorRPM - carSetting.idleRPM) / span * 0.5f + 0.6f, 0.0f, 10.0f));
  engine->setVolume(MoveTowards(engine->volume(), std::fabs(accel) + 0.5f, 0.01f));
}

}  // namespace sky::game
