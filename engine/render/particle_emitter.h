// A particle effect on a scene object (smoke, sparks, exhaust, flames): a ParticleSystem
// the render system simulates every frame with the object's placement and the frame time,
// its rates and bursts scaled by the renderer's quality. Particles live in world space, so
// a moving emitter leaves them behind. Drawn while the component is enabled and its object
// active. Main thread only.
//
// Subclasses that override OnEnable or OnDisable call the base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/colour.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_registry.h"
#include "engine/scene/component.h"

namespace sky {

class ParticleEmitter : public Component {
 public:
  explicit ParticleEmitter(ParticleSettings settings = {}, uint32_t seed = 1) : system_(settings, seed) {}
  ~ParticleEmitter() override;

  // Plays afresh (old particles cleared) each time the emitter is enabled or its object
  // shown, so a pooled effect replays on reuse. Off: stays as it was left.
  bool playOnEnable = true;

  void Play() { system_.Play(); }
  // Stops emitting; the live particles fade out unless cleared.
  void Stop(bool clearParticles = false) { system_.Stop(clearParticles); }
  bool isPlaying() const { return system_.isPlaying(); }
  // Emits `count` particles now at the object's placement (scaled by quality).
  void Emit(int count);

  // Emission on/off without stopping (live particles and bursts go on).
  bool emissionEnabled() const { return system_.emissionEnabled(); }
  void SetEmissionEnabled(bool on) { system_.SetEmissionEnabled(on); }
  // Particles per second while emitting (before quality scaling); negative reads as 0.
  float emissionRate() const { return system_.settings.emissionRate; }
  void SetEmissionRate(float perSecond) { system_.settings.emissionRate = perSecond > 0 ? perSecond : 0; }
  // The tint new particles are born with.
  Colour startColour() const { return system_.settings.startColour; }
  void SetStartColour(Colour colour) { system_.settings.startColour = colour; }

  ParticleSettings& settings() { return system_.settings; }
  ParticleSystem& system() { return system_; }
  const ParticleSystem& system() const { return system_; }
  size_t particleCount() const { return system_.aliveCount(); }

  // One frame of simulation at the object's placement (the render system calls it).
  void Simulate(float deltaTime, float rateScale);

  // Enabled emitters on active objects, in no particular order.
  static const std::vector<ParticleEmitter*>& all() { return Registry().members(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  static ComponentRegistry<ParticleEmitter>& Registry();
  ParticleSystem system_;
  size_t slot_ = ComponentRegistry<ParticleEmitter>::kNoSlot;
};

}  // namespace sky
