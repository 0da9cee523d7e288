/*
 * Keeps the live particles in one vector in birth order and steps them on the CPU. Update stores
 * the emitter's placement, ages and moves the living, drops the dead, then spawns what the
 * emission rate owes. Emit spawns a burst at the stored placement, so it relies on an earlier
 * Update. Both make room by dropping the oldest first.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace sky {

ParticleSystem::ParticleSystem(ParticleSettings s, uint32_t seed)
    : settings(s), rng_(RandomStream().Derive("particles").Derive(seed)) {}

void ParticleSystem::Play() {
  playing_ = true;
  playTime_ = 0;
}

void ParticleSystem::Stop(bool clearParticles) {
  playing_ = false;
  emitDebt_ = 0;
  if (clearParticles) particles_.clear();
}

float ParticleSystem::NextFloat() { return rng_.Value(); }

Vec3 ParticleSystem::NextInSphere() {
  // Picks points in the cube around the unit sphere until one falls inside, which spreads them
  // evenly through its volume. About 52% of tries succeed, so all eight miss about 3 times in
  // 1000, and the centre is used.
  for (int i = 0; i < 8; ++i) {
    Vec3 v{NextFloat() * 2 - 1, NextFloat() * 2 - 1, NextFloat() * 2 - 1};
    if (v.sqrMagnitude() <= 1) return v;
  }
  return Vec3::zero();
}

void ParticleSystem::MakeRoom(int count) {
  // Particles are kept in birth order, so the oldest are at the front.
  size_t cap = static_cast<size_t>(std::max(settings.maxParticles, 0));
  size_t want = std::min(static_cast<size_t>(std::max(count, 0)), cap);
  // One erase serves the whole batch: with 490 live, a cap of 500 and 30 wanted, the first 20 go.
  if (particles_.size() + want > cap)
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(particles_.size() + want - cap));
}

void ParticleSystem::Spawn() {
  if (settings.maxParticles <= 0) return;
  if (particles_.size() >= static_cast<size_t>(settings.maxParticles)) particles_.erase(particles_.begin());
  Particle p;
  p.position = emitterPosition_ + NextInSphere() * settings.shapeRadius;
  p.velocity = emitterRotation_ * settings.velocity + NextInSphere() * settings.velocityRandomness;
  p.colour = settings.startColour;
  float shorten = Clamp01(settings.lifetimeRandomness) * NextFloat();
  // The 1 ms floor keeps age / lifetime from dividing by zero.
  p.lifetime = std::max(settings.lifetime * (1 - shorten), 1e-3f);
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  int n = static_cast<int>(std::lround(static_cast<float>(std::max(count, 0)) * rateScale_));
  // A small burst survives low quality: 1 particle at scale 0.35 rounds to 0 but still emits 1.
  // Scale 0 emits none.
  if (count > 0 && n == 0 && rateScale_ > 0) n = 1;
  n = std::min(n, std::max(settings.maxParticles, 0));
  MakeRoom(n);
  for (int i = 0; i < n; ++i) Spawn();
}

void ParticleSystem::Update(float dt, Vec3 position, const Quat& rotation) {
  emitterPosition_ = position;
  emitterRotation_ = rotation;
  if (!(dt > 0)) return;
  // Age and move the live ones.
  float keep = settings.drag > 0 ? std::max(0.0f, 1.0f - settings.drag * dt) : 1.0f;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + settings.gravity * dt) * keep;
    p.position += p.velocity * dt;
  }
  // remove_if keeps the order of the survivors, which MakeRoom needs to find the oldest in front.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  // Emit new ones for the time that passed.
  if (playing_) {
    playTime_ += dt;
    if (!settings.looping && playTime_ > settings.duration) playing_ = false;
  }
  if (playing_ && emissionEnabled_ && settings.emissionRate > 0) {
    emitDebt_ += settings.emissionRate * rateScale_ * dt;
    // The fraction carries over: at 10 per second and 1/60 s steps the debt grows by 0.167, so one
    // particle appears about every sixth frame.
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    n = std::min(n, std::max(settings.maxParticles, 0));
    MakeRoom(n);
    for (int i = 0; i < n; ++i) Spawn();
  }
}

Colour ParticleSystem::ColourOf(const Particle& p) const {
  float t = Clamp01(p.age / p.lifetime);
  Colour over = Lerp(settings.colourOverLifeStart, settings.colourOverLifeEnd, t);
  return {p.colour.r * over.r, p.colour.g * over.g, p.colour.b * over.b, p.colour.a * over.a};
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return Lerp(settings.startSize, settings.endSize, p.age / p.lifetime);
}

Aabb ParticleSystem::bounds() const {
  Aabb b;
  float half = std::max(settings.startSize, settings.endSize) * 0.5f;
  for (const Particle& p : particles_) b.Encapsulate(Aabb::FromCentreExtents(p.position, {half, half, half}));
  return b;
}

}  // namespace sky
