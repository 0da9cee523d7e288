/*
 * Builds sounds sample by sample through Render, whose callbacks keep noise, filter or phase state
 * between calls and so depend on its rising order of t. Noise is seeded by the caller.
 */
#include "content/sounds/sound_helpers.h"

#include <cmath>

#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"

namespace sky::content::sounds {

namespace {
constexpr float kTwoPi = 6.2831853f;
}

Samples NoiseBurst(float seconds, int sampleRate, std::uint32_t seed, synth::Biquad::Mode mode,
                   float frequencyHz, float q, float attack, float decay) {
  synth::Noise noise(seed);
  synth::Biquad filter(mode, frequencyHz, q, float(sampleRate));
  return Render(seconds, sampleRate, [&](float t) {
    return filter.Process(noise.White()) * synth::AttackDecay(t, attack, decay);
  });
}

Samples Thump(float seconds, int sampleRate, float fromHz, float toHz, float sweep, float decay) {
  double phase = 0.0;
  return Render(seconds, sampleRate, [&](float t) {
    const float f = synth::SweepExp(fromHz, toHz, sweep > 0.0f ? t / sweep : 1.0f);
    const float v = std::sin(float(phase) * kTwoPi) * synth::AttackDecay(t, 0.001f, decay);
    // Adding up f / sampleRate keeps the wave continuous while the pitch moves. Only the fraction
    // of a cycle is kept, so precision does not fade with length.
    phase += double(f) / sampleRate;
    phase -= std::floor(phase);
    return v;
  });
}

Samples MetalClick(float seconds, int sampleRate, float baseHz, float decay, std::uint32_t seed) {
  static constexpr float kRatios[4] = {1.0f, 1.62f, 2.47f, 3.66f};
  static constexpr float kLevels[4] = {1.0f, 0.7f, 0.45f, 0.3f};
  synth::Noise noise(seed);
  synth::OnePole edge(synth::OnePole::Mode::HighPass, 3000.0f, float(sampleRate));
  return Render(seconds, sampleRate, [&](float t) {
    float v = 0.0f;
    for (int k = 0; k < 4; ++k) {
      // Higher partials die sooner: with decay 0.01 the time constants are 0.01, 0.0067, 0.005 and
      // 0.004 s.
      v += std::sin(kTwoPi * baseHz * kRatios[k] * t) * kLevels[k] * synth::ExpDecay(t, decay / (1.0f + 0.5f * k));
    }
    return v * 0.4f + edge.Process(noise.White()) * synth::ExpDecay(t, 0.002f) * 0.6f;
  });
}

Samples SecondHalf(const Samples& twoPeriods) {
  // Both halves must be fed the same input. An odd size gives the extra sample to the result: 5
  // returns 3.
  const size_t half = twoPeriods.size() / 2;
  return Samples(twoPeriods.begin() + std::ptrdiff_t(half), twoPeriods.end());
}

}  // namespace sky::content::sounds
