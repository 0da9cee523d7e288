/*
 * Renders a voice in one loop: a saw and white noise sum into a single source, which feeds three
 * band-pass filters side by side. Filter and oscillator state carries from one sample to the next,
 * so samples must be computed in order. Both noise streams take their seeds from the shape.
 */
#include "content/sounds/voice_synth.h"

#include <cmath>

#include "engine/audio/synth_filter.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"

namespace sky::content::sounds {

Samples RenderVoice(const VoiceShape& v, float seconds, int sampleRate) {
  using synth::Biquad;
  const float sr = float(sampleRate);
  synth::Noise noise(v.seed);
  synth::Noise wander(v.seed * 7919u + 3u);
  synth::Oscillator buzz(synth::Wave::Saw);
  synth::OnePole tilt(synth::OnePole::Mode::LowPass, 2500.0f, sr);  // soften the raw saw
  Biquad formant[3];
  Biquad hiss(Biquad::Mode::BandPass, v.fricationHz, 1.5f, sr);
  float drift = 0.0f;
  constexpr int kControlEvery = 32;  // samples between filter updates

  Samples out(size_t(synth::SampleCount(seconds, sampleRate)));
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = float(i) / sr;
    if (i % kControlEvery == 0) {
      const float f[3] = {v.f1.At(t), v.f2.At(t), v.f3.At(t)};
      // Centre over width gives Q, so the band keeps its width in Hz as a formant moves: 700 Hz
      // over 90 Hz is about 7.8.
      for (int k = 0; k < 3; ++k) formant[k].Set(Biquad::Mode::BandPass, f[k], f[k] / v.bandwidth, sr);
      // Goes 30% of the way to a fresh random value, so the pitch wanders instead of jumping.
      drift += (wander.White() * v.jitter - drift) * 0.3f;
    }
    const float vibrato = 1.0f + v.vibratoDepth * std::sin(6.2831853f * v.vibratoHz * t) + drift;
    const float source = tilt.Process(buzz.Next(v.pitch.At(t) * vibrato, sr)) * v.voiced.At(t) +
                         noise.White() * 0.5f * v.aspiration.At(t);
    const float vowel = formant[0].Process(source) + 0.6f * formant[1].Process(source) +
                        0.3f * formant[2].Process(source);
    out[i] = vowel + hiss.Process(noise.White()) * v.frication.At(t);
  }
  return out;
}

}  // namespace sky::content::sounds
