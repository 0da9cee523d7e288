/*
 * Ties a particle system to a scene object. Enabling lists the emitter, and the render system then
 * calls Simulate each frame; Simulate and Emit both hand over the object's current placement
 * before anything spawns.
 */
#include "engine/render/particle_emitter.h"

#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace sky {

ComponentRegistry<ParticleEmitter>& ParticleEmitter::Registry() {
  static ComponentRegistry<ParticleEmitter> registry(false);
  return registry;
}

ParticleEmitter::~ParticleEmitter() { Registry().Leave(slot_); }

void ParticleEmitter::OnEnable() {
  Registry().Join(this, slot_);
  if (playOnEnable) {
    system_.Stop(true);
    // A zero step ages, moves and emits nothing; it only stores the placement, so a reused effect
    // starts where the object is now.
    system_.Update(0, transform().position(), transform().rotation());
    system_.Play();
  }
}

void ParticleEmitter::OnDisable() { Registry().Leave(slot_); }

void ParticleEmitter::Emit(int count) {
  // A burst right after a move (or before the first frame) starts where the object is now.
  system_.Update(0, transform().position(), transform().rotation());
  // A burst can come before the first Simulate, when the scale would still be 1.
  if (RenderSystem* rs = RenderSystem::active(); rs && rs->renderer())
    system_.SetRateScale(rs->renderer()->quality().particleScale);
  system_.Emit(count);
}

void ParticleEmitter::Simulate(float deltaTime, float rateScale) {
  system_.SetRateScale(rateScale);
  system_.Update(deltaTime, transform().position(), transform().rotation());
}

}  // namespace sky
