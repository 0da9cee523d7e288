// Car sounds besides the engine: horn, tyre skid, boost, doors.
#include <cmath>
#include <vector>

#include "content/sounds/sound_recipes.h"
#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"

namespace sky::content::sounds {

using namespace synth;

namespace {
constexpr float kTwoPi = 6.2831853f;
}

// Two horn tones a major third apart (415 and 520 Hz) through the horn's bell.
SoundData Horn() {
  const int sr = kEffectRate;
  const float gate = 0.62f;
  Oscillator low(Wave::Square), high(Wave::Square, 0.25f);
  Biquad bell(Biquad::Mode::BandPass, 1000.0f, 0.9f, float(sr));
  OnePole top(OnePole::Mode::LowPass, 3500.0f, float(sr));
  const Adsr env{0.015f, 0.05f, 0.9f, 0.06f};
  Samples s = Render(gate + 0.06f, sr, [&](float t) {
    const float raw = low.Next(415.0f, float(sr)) + 0.8f * high.Next(520.0f, float(sr));
    return top.Process(bell.Process(raw) * 1.5f + raw * 0.2f) * env.At(t, gate);
  });
  SoftClip(s, 1.8f);
  Normalize(s, 0.8f);
  return {s, sr};
}

// A tyre squeal: a wavering tone near 1 kHz in a narrow noise band over rubber scrub.
// The wavering is made of whole cycles round the loop, so the squeal loops while the
// car slides.
SoundData Skid() {
  const int sr = kEffectRate;
  const float loop = 1.2f;
  const int n = SampleCount(loop, sr);
  Noise noise(301);
  std::vector<float> table(static_cast<size_t>(n));
  for (float& v : table) v = noise.White();
  Biquad squeal(Biquad::Mode::BandPass, 1100.0f, 8.0f, float(sr));
  Biquad scrub(Biquad::Mode::LowPass, 900.0f, 0.7f, float(sr));
  // Sum of sines of whole cycles: integrates to zero over the loop, so the tone's
  // phase comes back round too (1050 Hz x 1.2 s = 1260 cycles).
  auto wobble = [&](float t) {
    return 0.02f * std::sin(kTwoPi * (5.0f / loop) * t) + 0.012f * std::sin(kTwoPi * (13.0f / loop) * t + 0.7f);
  };
  const float baseHz = 1050.0f;
  Samples two(size_t(2 * n));
  for (int i = 0; i < 2 * n; ++i) {
    const int j = i % n;
    const float t = float(j) / float(sr);
    // Phase of a tone at baseHz x (1 + wobble): the wobble's integral in closed form.
    const float a = kTwoPi * 5.0f / loop, b = kTwoPi * 13.0f / loop;
    const float wobblePhase = baseHz * (0.02f * (1.0f - std::cos(a * t)) / a +
                                        0.012f * (std::cos(0.7f) - std::cos(b * t + 0.7f)) / b);
    const float tone = std::sin(kTwoPi * (baseHz * t + wobblePhase));
    const float level = 0.8f + 0.2f * std::sin(kTwoPi * (3.0f / loop) * t) + wobble(t);
    two[size_t(i)] = (tone * 0.5f + squeal.Process(table[size_t(j)]) * 3.0f) * level + scrub.Process(table[size_t(j)]) * 0.3f;
  }
  Samples s = SecondHalf(two);
  Normalize(s, 0.75f);
  return {s, sr, true};
}

// Nitro: a rising whoosh and a rising saw, over a rumble.
SoundData Boost() {
  const int sr = kEffectRate;
  const float length = 1.3f;
  Noise noise(311);
  Oscillator saw(Wave::Saw);
  Biquad band, tone;
  Samples s = Render(length, sr, [&](float t) {
    const float u = t / length;
    if ((int(t * float(sr)) & 31) == 0) {
      band.Set(Biquad::Mode::BandPass, SweepExp(300.0f, 2500.0f, u), 1.5f, float(sr));
      tone.Set(Biquad::Mode::LowPass, SweepExp(600.0f, 3000.0f, u), 1.0f, float(sr));
    }
    const float level = AttackDecay(t, 0.1f, 0.6f);
    return (band.Process(noise.White()) * 1.5f + tone.Process(saw.Next(SweepExp(110.0f, 440.0f, u), float(sr))) * 0.3f +
            noise.Brown() * 0.3f) * level;
  });
  FadeOut(s, sr, 0.2f);
  Normalize(s, 0.9f);
  return {s, sr};
}

// The handle's click, the latch letting go, then the seal's soft breath.
SoundData DoorOpen() {
  const int sr = kEffectRate;
  Samples s = Silence(0.6f, sr);
  MixInto(s, MetalClick(0.05f, sr, 1800.0f, 0.01f, 321), 0, 0.6f);
  MixInto(s, Thump(0.1f, sr, 200.0f, 120.0f, 0.03f, 0.025f), SampleCount(0.08f, sr), 0.6f);
  MixInto(s, MetalClick(0.06f, sr, 1400.0f, 0.012f, 322), SampleCount(0.08f, sr), 0.8f);
  Noise noise(323);
  Biquad air(Biquad::Mode::LowPass, 800.0f, 0.7f, float(sr));
  Samples breath = Render(0.45f, sr, [&](float t) { return air.Process(noise.White()) * std::sin(3.14159f * t / 0.45f); });
  MixInto(s, breath, SampleCount(0.1f, sr), 0.5f);
  Normalize(s, 0.8f);
  return {s, sr};
}

// A slam: a deep thump, the latch catching, a short rattle.
SoundData DoorClose() {
  const int sr = kEffectRate;
  Samples s = Thump(0.5f, sr, 90.0f, 50.0f, 0.06f, 0.07f);
  MixInto(s, NoiseBurst(0.3f, sr, 331, Biquad::Mode::LowPass, 500.0f, 0.7f, 0.001f, 0.05f), 0, 1.0f);
  MixInto(s, MetalClick(0.08f, sr, 1500.0f, 0.015f, 332), SampleCount(0.015f, sr), 0.5f);
  MixInto(s, NoiseBurst(0.25f, sr, 333, Biquad::Mode::BandPass, 2000.0f, 2.0f, 0.005f, 0.06f), SampleCount(0.02f, sr), 0.25f);
  SoftClip(s, 1.5f);
  FadeOut(s, sr, 0.05f);
  Normalize(s, 0.9f);
  return {s, sr};
}

}  // namespace sky::content::sounds
