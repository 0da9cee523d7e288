// The motorbike's two wheels: their raycast wheels' settings, braking and the rear wheel's
// grip, steering, the wheel models that spin and follow the suspension, the ground contact
// with its skid effects and marks, and the brake lamps.
#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/vehicle/wheel_hit.h"
#include "game/vehicles/bike_control.h"

namespace sky::game {

namespace {

constexpr float kCoastBrake = 3000;          // N m on a wheel with no throttle
constexpr float kAirborneCentre = 0.2f;      // m: the centre of mass's height with both wheels up
constexpr float kAirborneDownforce = 10000;  // N pressing a flying bike back down
constexpr float kGroundAngularDrag = 10;
constexpr float kAirAngularDrag = 1;

void FadeVolume(AudioSource& source, float target, float share) {
  source.setVolume(Lerp(source.volume(), target, share));
}

}  // namespace

void BikeControl::SetUpWheel(WheelComponent& w) {
  WheelCollider* physics = w.wheelPhysics.get();
  if (!physics) return;
  const WheelSetting& s = bikeWheels.setting;
  physics->suspensionDistance = s.Distance;
  physics->suspensionSpring.spring = bikeSetting.springs;
  physics->suspensionSpring.damper = bikeSetting.dampers;
  physics->radius = s.Radius;
  physics->mass = s.Weight;
  physics->forwardFriction.asymptoteValue = 0.5f;
  physics->forwardFriction.extremumSlip = 0.4f;
  physics->forwardFriction.asymptoteSlip = 0.8f;
  physics->forwardFriction.stiffness = bikeSetting.stiffness;
  physics->sidewaysFriction.asymptoteValue = 0.75f;
  physics->sidewaysFriction.extremumSlip = 0.2f;
  physics->sidewaysFriction.asymptoteSlip = 0.5f;
  physics->sidewaysFriction.stiffness = bikeSetting.stiffness;
}

void BikeControl::Brakes(WheelComponent& w, bool rear) {
  WheelCollider& physics = *w.wheelPhysics;
  if (accel < 0 || brake) {
    if (accel < 0) {
      slip += (1 - slip) * (speed <= 1 ? 0.02f : 0.002f);
    } else {
      if (!rear) return;  // the hand brake alone holds the rear wheel only
      if (accel > 0) {
        slip += Clamp01(accel * 0.01f) * (bikeSetting.slipBrake - slip);
      } else {
        slip += (1 - slip) * (speed <= 1 ? 0.02f : 0.002f);
      }
    }
    wantedRPM = 0;
    physics.brakeTorque = bikeSetting.brakePower;
    w.rotation = w_rotate;
    return;
  }
  physics.brakeTorque = accel == 0 ? kCoastBrake : 0;
  slip += (1 - slip) * 0.02f;
  w_rotate = w.rotation;
}

void BikeControl::Grip(WheelComponent& w) {
  WheelCollider& physics = *w.wheelPhysics;
  // A slip divisor of 0 (a hand brake pulled from rest towards a zero target) would
  // make the grip infinite.
  const float divisor = std::max(slip, kMinSlip);
  physics.forwardFriction.stiffness = bikeSetting.stiffness / divisor;
  physics.sidewaysFriction.stiffness = bikeSetting.stiffness / divisor;
}

void BikeControl::WheelModel(WheelComponent& w) {
  const WheelCollider& physics = *w.wheelPhysics;
  w.rotation = std::fmod(w.rotation + Time::deltaTime() * physics.rpm() * 360 / 60, 360.0f);
  if (w.rotation < 0) w.rotation = 0;
  if (GameObject* model = w.wheel.get()) model->transform().setLocalRotation(Quat::Euler(w.rotation, 0, 0));
}

void BikeControl::GroundContact(WheelComponent& w, bool rear, size_t slot) {
  WheelCollider& physics = *w.wheelPhysics;
  Rigidbody* body = myBody.get();
  GameObject* axle = w.axle.get();
  GameObject* skid = w.skid.get();
  ParticleEmitter* dust = skid ? skid->GetComponent<ParticleEmitter>() : nullptr;
  AudioSource* sound = skid ? skid->GetComponent<AudioSource>() : nullptr;
  WheelHit hit;
  const bool onGround = physics.GetGroundHit(hit);
  const bool touching = onGround && (rear || Wheelie == 0);
  if (!touching) {
    grounded = false;
    if (WheelSkidmarks* marks = w.skidmarks.get(); marks && marks->enabled()) marks->setEnabled(false);
    if (dust) dust->SetEmissionEnabled(false);
    if (axle) {
      Vec3 local = axle->transform().localPosition();
      local.y = w.startPos.y - bikeWheels.setting.Distance;
      axle->transform().setLocalPosition(local);
    }
    const bool anyDown = (wheels[0].wheelPhysics && wheels[0].wheelPhysics->isGrounded()) ||
                         (wheels[1].wheelPhysics && wheels[1].wheelPhysics->isGrounded());
    if (!anyDown && body) {
      body->setCenterOfMass({0, kAirborneCentre, 0});
      body->setAngularDrag(kAirAngularDrag);
      body->AddForce({0, -kAirborneDownforce, 0});
    }
    return;
  }

  if (!skid && bikeParticles.brakeParticleTemplate) {
    GameObject& copy = scene().Spawn(*bikeParticles.brakeParticleTemplate, physics.transform().position(),
                                     transform().rotation(), &transform());
    copy.setName("WheelParticle");
    w.skid = &copy;
    Particle[slot] = &copy;
    skid = &copy;
    dust = copy.GetComponent<ParticleEmitter>();
    sound = copy.GetComponent<AudioSource>();
  }
  const float sideSlip = std::fabs(hit.sidewaysSlip);
  if (hit.collider) {
    for (const HitGround& ground : bikeSetting.hitGround) {
      if (!hit.collider->gameObject().CompareTag(ground.tag)) continue;
      w.looseGround = ground.grounded;
      if (sound) {
        if ((brake || sideSlip > 0.5f) && speed > 1) {
          if (ground.brakeSound && sound->clip() != ground.brakeSound) sound->setClip(ground.brakeSound);
        } else if (ground.groundSound && sound->clip() != ground.groundSound && !sound->isPlaying()) {
          sound->setClip(ground.groundSound);
        }
      }
      if (dust) dust->SetStartColour(ground.brakeColor);
    }
  }
  if (skid) skid->transform().setPosition(hit.point);
  const float share = Clamp01(10 * Time::deltaTime());
  auto effectOn = [&](float volume) {
    if (dust) dust->SetEmissionEnabled(true);
    if (sound) {
      sound->setVolume(volume);
      if (!sound->isPlaying()) sound->Play();
    }
  };
  const bool sliding = brake || sideSlip > 0.6f;
  if (w.looseGround && speed > 5 && !brake) {
    effectOn(0.2f);
  } else if (speed > 1 && sliding && (accel < 0 || rear)) {
    effectOn(Clamp(speed / 60, 0.0f, 0.5f));
  } else if (!sliding || speed <= 1) {
    if (dust) dust->SetEmissionEnabled(false);
    if (sound) {
      FadeVolume(*sound, 0, share);
      if (sound->volume() < 0.01f && sound->isPlaying()) sound->Stop();
    }
  }  // else: the front wheel under the hand brake keeps what it shows

  if (axle && w.wheel) {
    // The tyre sits on the ground: the axle drops or rises by the gap under it.
    const Vec3 up = transform().up();
    const float gap = Dot(w.wheel->transform().position() - hit.point, up) - bikeWheels.setting.Radius;
    Vec3 local = axle->transform().localPosition();
    const float travel = bikeWheels.setting.Distance;
    local.y = Clamp(local.y - gap, w.startPos.y - travel, w.startPos.y + travel);
    axle->transform().setLocalPosition(local);
  }
  if (body) body->setAngularDrag(crash ? 0 : kGroundAngularDrag);
  grounded = true;
  if (WheelSkidmarks* marks = w.skidmarks.get(); marks && !marks->enabled()) marks->setEnabled(true);
}

void BikeControl::Steering(WheelComponent& w) {
  // A zero steer angle in the data would divide by 0: the narrowing then starts at 1.
  const float most = std::max(bikeSetting.maxSteerAngle, 1.0f);
  w.wheelPhysics->steerAngle = steer * w.maxSteer / Clamp(speed / most, 1.0f, most);
}

void BikeControl::Lamps() {
  const float target = (accel < 0 || speed < 1) ? CarLamp::kOn : 0;
  for (auto& lamp : bikeLights.brakeLights)
    if (lamp) lamp->MoveTowards(target);
}

}  // namespace sky::game
