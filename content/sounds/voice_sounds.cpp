// Human voices: a woman's cry, a crowd screaming, the "hands up!" call, tired breathing.
#include <cmath>

#include "content/sounds/sound_recipes.h"
#include "content/sounds/voice_synth.h"
#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_noise.h"

namespace sky::content::sounds {

using namespace synth;

namespace {

struct Vowel {
  float f1, f2, f3;  // Hz
};
// Formants of a few open vowels (women's and children's voices sit ~15% higher).
constexpr Vowel kAh{850.0f, 1400.0f, 2800.0f};
constexpr Vowel kEh{600.0f, 2000.0f, 2800.0f};
constexpr Vowel kEe{350.0f, 2600.0f, 3200.0f};
constexpr Vowel kOh{550.0f, 950.0f, 2700.0f};

// One screaming voice: an "aah"-like vowel whose pitch jumps up, then sags.
Samples Scream(float f0, Vowel vowel, float seconds, float vibratoHz, std::uint32_t seed, int sr) {
  VoiceShape v;
  v.pitch = Breakpoints{{0.0f, f0}, {0.12f, f0 * 1.2f}, {seconds * 0.7f, f0 * 1.05f}, {seconds, f0 * 0.75f}};
  v.voiced = Breakpoints{{0.0f, 0.0f}, {0.04f, 1.0f}, {seconds * 0.75f, 0.85f}, {seconds, 0.0f}};
  v.aspiration = Breakpoints{{0.0f, 0.3f}, {seconds, 0.2f}};
  v.f1 = Breakpoints{{0.0f, vowel.f1 * 1.15f}, {seconds, vowel.f1 * 1.05f}};
  v.f2 = Breakpoints{{0.0f, vowel.f2 * 1.15f}, {seconds, vowel.f2 * 1.0f}};
  v.f3 = Breakpoints{{0.0f, vowel.f3 * 1.1f}};
  v.bandwidth = 110.0f;
  v.vibratoHz = vibratoHz;
  v.vibratoDepth = 0.03f;
  v.jitter = 0.02f;
  v.seed = seed;
  return RenderVoice(v, seconds, sr);
}

}  // namespace

SoundData WomanCry() {
  const int sr = kEffectRate;
  Samples s = Scream(520.0f, kAh, 1.0f, 6.5f, 61, sr);
  SoftClip(s, 1.3f);
  Normalize(s, 0.85f);
  return {s, sr};
}

// Nine voices of different pitch and vowel starting within 0.4 s, over a noisy bed.
SoundData CrowdScream() {
  const int sr = kEffectRate;
  const float length = 2.6f;
  Samples s = Silence(length, sr);
  static constexpr Vowel kVowels[4] = {kAh, kEh, kEe, kOh};
  Noise pick(71);
  for (int k = 0; k < 9; ++k) {
    const float f0 = 280.0f + 380.0f * pick.Uniform();
    const float start = 0.4f * pick.Uniform();
    const float seconds = 1.3f + 0.9f * pick.Uniform();
    Samples voice = Scream(f0, kVowels[k % 4], std::fmin(seconds, length - start), 4.5f + 2.5f * pick.Uniform(),
                           73u + std::uint32_t(k), sr);
    Normalize(voice, 1.0f);
    MixInto(s, voice, SampleCount(start, sr), 0.25f + 0.15f * pick.Uniform());
  }
  Noise bedNoise(79);
  Biquad bed(Biquad::Mode::BandPass, 1000.0f, 0.6f, float(sr));
  const Breakpoints swell{{0.0f, 0.0f}, {0.3f, 1.0f}, {1.8f, 0.6f}, {length, 0.0f}};
  for (size_t i = 0; i < s.size(); ++i) s[i] += bed.Process(bedNoise.Pink()) * 0.25f * swell.At(float(i) / float(sr));
  FadeOut(s, sr, 0.3f);
  Normalize(s, 0.85f);
  return {s, sr};
}

// A shouted "hands up!": h-aspiration, the vowel of "hands", a nasal n, a hissed "dz",
// then the vowel of "up" closing into a released p. Pitch rises on the stressed "up".
SoundData HandsUp() {
  const int sr = kEffectRate;
  VoiceShape v;
  v.pitch = Breakpoints{{0.0f, 150.0f}, {0.30f, 170.0f}, {0.40f, 160.0f}, {0.52f, 195.0f}, {0.78f, 145.0f}};
  v.voiced = Breakpoints{{0.0f, 0.0f}, {0.05f, 0.0f}, {0.09f, 1.0f}, {0.30f, 0.9f}, {0.33f, 0.35f}, {0.40f, 0.3f},
                         {0.43f, 0.0f}, {0.50f, 0.0f}, {0.54f, 1.0f}, {0.72f, 0.9f}, {0.76f, 0.0f}};
  v.aspiration = Breakpoints{{0.0f, 0.0f}, {0.01f, 0.9f}, {0.06f, 0.8f}, {0.10f, 0.1f}, {0.74f, 0.1f},
                             {0.76f, 0.0f}, {0.80f, 0.0f}, {0.805f, 1.0f}, {0.84f, 0.0f}};
  v.frication = Breakpoints{{0.0f, 0.0f}, {0.40f, 0.0f}, {0.42f, 0.12f}, {0.49f, 0.1f}, {0.51f, 0.0f}};
  // "a" of hands (~ae) -> nasal n -> "u" of up (~uh); the p burst is broad.
  v.f1 = Breakpoints{{0.0f, 750.0f}, {0.30f, 700.0f}, {0.34f, 280.0f}, {0.40f, 280.0f}, {0.52f, 640.0f},
                     {0.74f, 600.0f}, {0.80f, 900.0f}};
  v.f2 = Breakpoints{{0.0f, 1750.0f}, {0.30f, 1700.0f}, {0.34f, 1500.0f}, {0.40f, 1500.0f}, {0.52f, 1200.0f},
                     {0.74f, 1150.0f}, {0.80f, 1500.0f}};
  v.f3 = Breakpoints{{0.0f, 2600.0f}, {0.52f, 2500.0f}};
  v.fricationHz = 4500.0f;
  v.vibratoDepth = 0.005f;
  v.jitter = 0.015f;
  v.seed = 81;
  Samples s = RenderVoice(v, 0.95f, sr);
  SoftClip(s, 1.6f);
  FadeOut(s, sr, 0.05f);
  Normalize(s, 0.85f);
  return {s, sr};
}

// Two tired breaths: an airy inhale, then a louder, slightly voiced "hah" out. It starts
// and ends in silence, so it loops cleanly.
SoundData BreathingLoop() {
  const int sr = kLoopRate;
  const float cycle = 1.2f;
  Samples s = Silence(2.0f * cycle, sr);
  for (int k = 0; k < 2; ++k) {
    const float vary = k == 0 ? 1.0f : 0.93f;
    VoiceShape v;
    v.pitch = Breakpoints{{0.0f, 115.0f * vary}, {cycle, 100.0f * vary}};
    v.voiced = Breakpoints{{0.0f, 0.0f}, {0.6f, 0.0f}, {0.7f, 0.12f}, {0.95f, 0.0f}};
    v.aspiration = Breakpoints{{0.0f, 0.0f}, {0.15f, 0.45f}, {0.4f, 0.35f}, {0.48f, 0.0f},
                               {0.56f, 0.0f}, {0.64f, 0.9f}, {0.8f, 0.6f}, {1.05f, 0.0f}};
    v.f1 = Breakpoints{{0.0f, 500.0f}, {0.5f, 500.0f}, {0.6f, 720.0f}};
    v.f2 = Breakpoints{{0.0f, 1600.0f * vary}, {0.5f, 1600.0f}, {0.6f, 1250.0f * vary}};
    v.f3 = Breakpoints{{0.0f, 2600.0f}};
    v.bandwidth = 160.0f;
    v.seed = 91u + std::uint32_t(k);
    MixInto(s, RenderVoice(v, cycle, sr), SampleCount(cycle * float(k), sr));
  }
  Normalize(s, 0.7f);
  return {s, sr, true};
}

}  // namespace sky::content::sounds
