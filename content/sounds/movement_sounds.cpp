// Footsteps on the ground and in water, and a swimming stroke.
#include <cmath>

#include "content/sounds/sound_recipes.h"
#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"

namespace sky::content::sounds {

using namespace synth;

namespace {

// A water bubble: a sine whose pitch rises as it closes.
Samples Bubble(float frequency, int sr) {
  double phase = 0.0;
  return Render(0.06f, sr, [&](float t) {
    const float f = frequency * (1.0f + 6.0f * t);
    phase += double(f) / sr;
    return std::sin(6.2831853f * float(phase)) * AttackDecay(t, 0.002f, 0.015f);
  });
}

// A splash: a mid noise band with some spray on top, and a few bubbles.
Samples Splash(float seconds, float size, std::uint32_t seed, int sr) {
  Samples s = NoiseBurst(seconds, sr, seed, Biquad::Mode::BandPass, 1500.0f / size, 0.7f, 0.005f, 0.08f * size);
  MixInto(s, NoiseBurst(seconds, sr, seed + 1, Biquad::Mode::HighPass, 4000.0f, 0.7f, 0.01f, 0.12f * size), 0, 0.3f);
  Noise pick(seed + 2);
  for (int k = 0; k < 4; ++k) {
    MixInto(s, Bubble(500.0f + 700.0f * pick.Uniform(), sr), SampleCount(0.03f + 0.22f * pick.Uniform() * size, sr), 0.25f);
  }
  return s;
}

}  // namespace

// Heel then toe: a dull low thump and a little grit.
SoundData FootstepGround() {
  const int sr = kEffectRate;
  Noise noise(151);
  OnePole lp1(OnePole::Mode::LowPass, 300.0f, float(sr)), lp2(OnePole::Mode::LowPass, 300.0f, float(sr));
  Samples s = Render(0.2f, sr, [&](float t) { return lp2.Process(lp1.Process(noise.White())) * 4.0f * AttackDecay(t, 0.002f, 0.02f); });
  MixInto(s, Thump(0.1f, sr, 90.0f, 60.0f, 0.03f, 0.02f), 0, 0.5f);
  MixInto(s, NoiseBurst(0.08f, sr, 153, Biquad::Mode::BandPass, 2500.0f, 1.0f, 0.001f, 0.01f), SampleCount(0.015f, sr), 0.3f);
  FadeOut(s, sr, 0.02f);
  Normalize(s, 0.7f);
  return {s, sr};
}

SoundData FootstepWater() {
  const int sr = kEffectRate;
  Samples s = Splash(0.45f, 1.0f, 161, sr);
  FadeOut(s, sr, 0.05f);
  Normalize(s, 0.7f);
  return {s, sr};
}

// An arm sweeping through the water (a rising then falling swoosh) and its splash.
SoundData SwimStroke() {
  const int sr = kEffectRate;
  const float length = 0.9f;
  Noise noise(171);
  Biquad band;
  Samples s = Render(length, sr, [&](float t) {
    const float u = t / length;
    if ((int(t * float(sr)) & 31) == 0) band.Set(Biquad::Mode::BandPass, 400.0f + 800.0f * std::sin(3.14159f * u), 1.0f, float(sr));
    const float hump = std::pow(std::sin(3.14159f * std::fmin(t / 0.7f, 1.0f)), 2.0f);
    return band.Process(noise.White()) * hump;
  });
  MixInto(s, Splash(0.45f, 0.8f, 173, sr), SampleCount(0.38f, sr), 0.8f);
  FadeOut(s, sr, 0.08f);
  Normalize(s, 0.7f);
  return {s, sr};
}

}  // namespace sky::content::sounds
