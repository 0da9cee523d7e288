// Interface and reward sounds: clicks, coin, pickup, mission fanfares.
#include <cmath>

#include "content/sounds/sound_recipes.h"
#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"

namespace sky::content::sounds {

using namespace synth;

namespace {

constexpr float kTwoPi = 6.2831853f;

// A brass-like note: a saw whose low-pass opens as the note swells, with late vibrato.
Samples BrassNote(float frequency, float gate, float release, int sr) {
  Oscillator saw(Wave::Saw), saw2(Wave::Saw, 0.3f);
  Biquad lowPass;
  const Adsr env{0.03f, 0.15f, 0.8f, release};
  return Render(gate + release, sr, [&](float t) {
    const float level = env.At(t, gate);
    if ((int(t * float(sr)) & 31) == 0) lowPass.Set(Biquad::Mode::LowPass, 400.0f + 3200.0f * level, 1.2f, float(sr));
    const float vib = 1.0f + 0.006f * std::sin(kTwoPi * 5.5f * t) * std::fmin(t / 0.3f, 1.0f);
    const float raw = saw.Next(frequency * vib, float(sr)) + 0.6f * saw2.Next(frequency * 1.004f * vib, float(sr));
    return lowPass.Process(raw) * level;
  });
}

}  // namespace

// A crisp tick: a short high sine ping over a tiny noise edge.
SoundData ButtonClick() {
  const int sr = kEffectRate;
  Noise noise(11);
  Biquad edge(Biquad::Mode::BandPass, 4200.0f, 1.5f, float(sr));
  Samples s = Render(0.06f, sr, [&](float t) {
    return std::sin(kTwoPi * 2100.0f * t) * ExpDecay(t, 0.006f) +
           std::sin(kTwoPi * 1050.0f * t) * ExpDecay(t, 0.012f) * 0.4f +
           edge.Process(noise.White()) * ExpDecay(t, 0.003f) * 0.8f;
  });
  Normalize(s, 0.7f);
  return {s, sr};
}

// Two rising triangle blips (C6 then G6): "selected".
SoundData SelectionClick() {
  const int sr = kEffectRate;
  Oscillator a(Wave::Triangle), b(Wave::Triangle);
  Samples s = Render(0.14f, sr, [&](float t) {
    const float first = t < 0.06f ? a.Next(1046.5f, float(sr)) * AttackDecay(t, 0.002f, 0.02f) : 0.0f;
    const float u = t - 0.05f;
    const float second = u >= 0.0f ? b.Next(1568.0f, float(sr)) * AttackDecay(u, 0.002f, 0.03f) : 0.0f;
    return first + second;
  });
  Normalize(s, 0.6f);
  return {s, sr};
}

// The classic coin: a short square B5 jumping to a ringing E6.
SoundData Coin() {
  const int sr = kEffectRate;
  Oscillator sq(Wave::Square);
  OnePole soften(OnePole::Mode::LowPass, 6000.0f, float(sr));
  Samples s = Render(0.45f, sr, [&](float t) {
    const float f = t < 0.07f ? 987.8f : 1318.5f;
    const float level = t < 0.07f ? 1.0f : ExpDecay(t - 0.07f, 0.11f);
    return soften.Process(sq.Next(f, float(sr))) * level;
  });
  FadeOut(s, sr, 0.02f);
  Normalize(s, 0.55f);
  return {s, sr};
}

// A quick rising arpeggio (C6 E6 G6 C7) of triangle plus a sine an octave up.
SoundData Pickup() {
  const int sr = kEffectRate;
  static constexpr float kNotes[4] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  Samples s = Silence(0.5f, sr);
  for (int k = 0; k < 4; ++k) {
    Oscillator tri(Wave::Triangle);
    const float f = kNotes[k];
    const float decay = k == 3 ? 0.12f : 0.04f;
    Samples note = Render(k == 3 ? 0.32f : 0.1f, sr, [&](float t) {
      return (tri.Next(f, float(sr)) + 0.3f * std::sin(kTwoPi * 2.0f * f * t)) * AttackDecay(t, 0.002f, decay);
    });
    MixInto(s, note, SampleCount(0.055f * float(k), sr));
  }
  FadeOut(s, sr, 0.03f);
  Normalize(s, 0.6f);
  return {s, sr};
}

// A brass fanfare up a C major arpeggio to a held chord, with a timpani hit and a
// cymbal swell under the chord.
SoundData MissionComplete() {
  const int sr = kEffectRate;
  Samples s = Silence(2.4f, sr);
  static constexpr float kLead[4] = {392.0f, 523.3f, 659.3f, 784.0f};  // G4 C5 E5 G5
  static constexpr float kStart[4] = {0.0f, 0.14f, 0.28f, 0.42f};
  for (int k = 0; k < 4; ++k) {
    MixInto(s, BrassNote(kLead[k], k == 3 ? 0.3f : 0.11f, 0.08f, sr), SampleCount(kStart[k], sr), 0.5f);
  }
  const float chordAt = 0.8f;
  for (float f : {261.6f, 329.6f, 392.0f, 523.3f}) {
    MixInto(s, BrassNote(f, 1.1f, 0.45f, sr), SampleCount(chordAt, sr), 0.35f);
  }
  MixInto(s, Thump(1.0f, sr, 110.0f, 80.0f, 0.2f, 0.35f), SampleCount(chordAt, sr), 0.8f);
  MixInto(s, NoiseBurst(1.5f, sr, 5, Biquad::Mode::HighPass, 6000.0f, 0.7f, 0.4f, 0.35f), SampleCount(chordAt - 0.3f, sr), 0.15f);
  FadeOut(s, sr, 0.1f);
  Normalize(s, 0.85f);
  return {s, sr};
}

// The sad trombone: four falling notes (G3 F#3 F3 E3) whose tone opens and closes
// ("wah"), the last one long with a wide vibrato.
SoundData MissionFail() {
  const int sr = kEffectRate;
  Samples s = Silence(2.3f, sr);
  static constexpr float kNotes[4] = {196.0f, 185.0f, 174.6f, 164.8f};
  for (int k = 0; k < 4; ++k) {
    const bool last = k == 3;
    const float gate = last ? 1.1f : 0.3f;
    Oscillator saw(Wave::Saw);
    Biquad lowPass;
    const Adsr env{0.04f, 0.1f, 0.85f, 0.12f};
    const float f = kNotes[k];
    Samples note = Render(gate + 0.12f, sr, [&](float t) {
      const float wah = 0.5f - 0.5f * std::cos(kTwoPi * std::fmin(t / gate, 1.0f) * (last ? 2.0f : 1.0f));
      if ((int(t * float(sr)) & 31) == 0) lowPass.Set(Biquad::Mode::LowPass, 350.0f + 1600.0f * wah, 2.0f, float(sr));
      const float vib = last ? 1.0f + 0.025f * std::sin(kTwoPi * 6.0f * t) * std::fmin(t / 0.3f, 1.0f) : 1.0f;
      return lowPass.Process(saw.Next(f * vib, float(sr))) * env.At(t, gate);
    });
    MixInto(s, note, SampleCount(0.42f * float(k), sr));
  }
  FadeOut(s, sr, 0.1f);
  Normalize(s, 0.8f);
  return {s, sr};
}

}  // namespace sky::content::sounds
