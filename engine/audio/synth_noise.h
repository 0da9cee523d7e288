// Noise for the synthesis toolkit: white, pink (-3 dB per octave) and brown (-6 dB per
// octave), from a fixed seed so every build of a sound is the same. Any thread.
#pragma once

#include <cstdint>

namespace sky::synth {

class Noise {
 public:
  explicit Noise(std::uint32_t seed = 1) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
  // Uniform in -1..1.
  float White();
  // Uniform in 0..1 (for random choices while synthesising).
  float Uniform();
  // Roughly -1..1, equal energy per octave (rain, surf, crowd).
  float Pink();
  // Roughly -1..1, deep rumble (explosions, engines, wind).
  float Brown();

 private:
  std::uint32_t state_;
  float pink_[7] = {};
  float brown_ = 0.0f;
};

}  // namespace sky::synth
