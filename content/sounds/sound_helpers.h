// Small building blocks shared by the game's sound recipes: per-sample rendering,
// filtered noise bursts, falling-pitch thumps, metal clicks, and seamless loops.
// Pure functions, any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/audio/synth_buffer.h"
#include "engine/audio/synth_filter.h"

namespace sky::content::sounds {

using synth::Samples;

// Sample rates: short effects at full rate; long loops and music at half, which is
// plenty for their content and halves the work at start.
inline constexpr int kEffectRate = 44100;
inline constexpr int kLoopRate = 22050;
inline constexpr int kMusicRate = 22050;

// `seconds` of f(t) (t in seconds).
template <class F>
Samples Render(float seconds, int sampleRate, F&& f) {
  Samples s(std::size_t(synth::SampleCount(seconds, sampleRate)));
  const float dt = 1.0f / float(sampleRate);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(float(i) * dt);
  return s;
}

// White noise through one biquad, shaped by a linear attack and an exponential decay.
Samples NoiseBurst(float seconds, int sampleRate, std::uint32_t seed, synth::Biquad::Mode mode,
                   float frequencyHz, float q, float attack, float decay);
// A sine whose pitch falls from `fromHz` to `toHz` over `sweep` seconds, decaying with
// time constant `decay`: the body of punches, kicks, slams and booms.
Samples Thump(float seconds, int sampleRate, float fromHz, float toHz, float sweep, float decay);
// A short metallic tick: a few inharmonic partials around `baseHz` and a noise edge.
Samples MetalClick(float seconds, int sampleRate, float baseHz, float decay, std::uint32_t seed);

// For loops: `twoPeriods` holds a periodic input run through filters for two loop
// lengths; the second half is returned, whose end meets its start without a seam
// because the filters have settled into the loop.
Samples SecondHalf(const Samples& twoPeriods);

}  // namespace sky::content::sounds
