// Particle effects simulated on the CPU and drawn as camera-facing soft round billboards
// (smoke, sparks, flames, dust). Scene-independent: the owner calls Update with the
// emitter's placement each frame and lists the system in RenderFrame::particles.
// Each system has its own random stream (the particles' family, child `seed`), so effects
// never disturb the game's seeded random sequence. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/math/vec.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"

namespace sky {

struct ParticleSettings {
  float emissionRate = 10.0f;       // particles per second while emitting
  float lifetime = 1.5f;            // seconds
  float lifetimeRandomness = 0.2f;  // 0..1: each lifetime is shortened by up to this fraction
  Colour startColour = Colour::white();              // tint given at birth (the game's "start colour")
  Colour colourOverLifeStart = Colour::white();      // multiplies startColour at birth ...
  Colour colourOverLifeEnd{1, 1, 1, 0};              // ... fading to this at death
  float startSize = 0.3f;           // metres across
  float endSize = 0.6f;             // metres across at death
  Vec3 velocity{0, 1, 0};           // metres/second at birth, in the emitter's space
  float velocityRandomness = 0.5f;  // metres/second, a random push in any direction
  Vec3 gravity{0, 0, 0};            // metres/second^2, world space (sparks: {0, -9.81, 0})
  float drag = 0.0f;                // per second: velocity lost (smoke slows down)
  float shapeRadius = 0.0f;         // metres: birth places inside this sphere
  int maxParticles = 500;           // oldest-first limit on live particles
  bool looping = true;              // false: emits for `duration` seconds after Play
  float duration = 1.0f;            // seconds (non-looping)
  BlendMode blend = BlendMode::AlphaBlend;  // Additive for fire and sparks
};

struct Particle {
  Vec3 position;          // metres, world space
  Vec3 velocity;          // metres/second
  Colour colour;          // start colour at birth
  float age = 0;          // seconds
  float lifetime = 1;     // seconds
};

class ParticleSystem {
 public:
  explicit ParticleSystem(ParticleSettings settings = {}, uint32_t seed = 1);

  ParticleSettings settings;

  void Play();                       // starts emitting (again)
  void Stop(bool clearParticles = false);  // stops emitting; live particles fade out unless cleared
  bool isPlaying() const { return playing_; }
  // Emits `count` particles at once at the last emitter placement (a burst).
  void Emit(int count);
  // Emission on/off without stopping the system (live particles and bursts go on).
  void SetEmissionEnabled(bool on) { emissionEnabled_ = on; }
  bool emissionEnabled() const { return emissionEnabled_; }
  // Quality scaling of rates and bursts (1 = as set).
  void SetRateScale(float scale) { rateScale_ = scale < 0 ? 0 : scale; }
  void Clear() { particles_.clear(); }

  // Advances by `dt` seconds with the emitter at this placement.
  void Update(float dt, Vec3 emitterPosition, const Quat& emitterRotation = Quat::identity());

  const std::vector<Particle>& particles() const { return particles_; }
  size_t aliveCount() const { return particles_.size(); }
  // The particle's colour and size now (over-life applied).
  Colour ColourOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  Aabb bounds() const;

 private:
  void Spawn();
  void MakeRoom(int count);  // drops the oldest so `count` more fit under maxParticles
  float NextFloat();  // 0..1
  Vec3 NextInSphere();

  std::vector<Particle> particles_;
  Vec3 emitterPosition_;
  Quat emitterRotation_;
  RandomStream rng_;
  float emitDebt_ = 0;      // fractional particles owed
  float playTime_ = 0;      // seconds since Play
  float rateScale_ = 1;
  bool playing_ = false;
  bool emissionEnabled_ = true;
};

}  // namespace sky
