// Noise for the synthesis toolkit: white, pink (-3 dB per octave) and brown (-6 dB per
// octave), from a fixed seed so every build of a sound is the same. Each noise draws from
// its own random stream (the synthesis family, child `seed`). Any thread, one noise per
// user.
#pragma once

#include <cstdint>

#include "engine/math/random.h"

namespace sky::synth {

class Noise {
 public:
  explicit Noise(std::uint32_t seed = 1);
  // Uniform in -1..1.
  float White();
  // Uniform in 0..1 (for random choices while synthesising).
  float Uniform();
  // Roughly -1..1, equal energy per octave (rain, surf, crowd).
  float Pink();
  // Roughly -1..1, deep rumble (explosions, engines, wind).
  float Brown();

 private:
  RandomStream random_;
  float pink_[7] = {};
  float brown_ = 0.0f;
};

}  // namespace sky::synth
