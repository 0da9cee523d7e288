// Fist and foot sounds: a falling-pitch thump for the body, a band of noise for the slap.
#include "content/sounds/sound_recipes.h"
#include "content/sounds/voice_synth.h"
#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"

namespace sky::content::sounds {

using namespace synth;

namespace {

Samples Impact(float seconds, int sr, float fromHz, float toHz, float slapHz, std::uint32_t seed) {
  Samples s = Thump(seconds, sr, fromHz, toHz, 0.08f, 0.05f);
  MixInto(s, NoiseBurst(seconds, sr, seed, Biquad::Mode::BandPass, slapHz, 0.8f, 0.0005f, 0.012f), 0, 0.9f);
  MixInto(s, NoiseBurst(seconds, sr, seed + 1, Biquad::Mode::LowPass, 400.0f, 0.7f, 0.001f, 0.04f), 0, 0.7f);
  return s;
}

}  // namespace

SoundData Punch1() {
  const int sr = kEffectRate;
  Samples s = Impact(0.3f, sr, 160.0f, 55.0f, 1800.0f, 21);
  SoftClip(s, 1.5f);
  Normalize(s, 0.9f);
  return {s, sr};
}

// Heavier and lower, with an extra crack on top.
SoundData Punch2() {
  const int sr = kEffectRate;
  Samples s = Impact(0.32f, sr, 130.0f, 45.0f, 1200.0f, 31);
  MixInto(s, NoiseBurst(0.05f, sr, 33, Biquad::Mode::BandPass, 3500.0f, 1.2f, 0.0005f, 0.006f), SampleCount(0.004f, sr), 0.6f);
  SoftClip(s, 1.8f);
  Normalize(s, 0.9f);
  return {s, sr};
}

// A rising whoosh of the swing, then the impact.
SoundData Kick() {
  const int sr = kEffectRate;
  const float swing = 0.12f;
  Noise noise(41);
  Biquad band;
  Samples s = Render(0.45f, sr, [&](float t) {
    if ((int(t * float(sr)) & 31) == 0) band.Set(Biquad::Mode::BandPass, SweepExp(500.0f, 1500.0f, t / swing), 1.2f, float(sr));
    const float rise = t < swing ? (t / swing) * (t / swing) : ExpDecay(t - swing, 0.01f);
    return band.Process(noise.White()) * rise * 0.6f;
  });
  MixInto(s, Impact(0.33f, sr, 120.0f, 40.0f, 1000.0f, 43), SampleCount(swing, sr));
  SoftClip(s, 1.5f);
  Normalize(s, 0.9f);
  return {s, sr};
}

// The player taking a blow: a crunchy impact and a short pained grunt.
SoundData Hit() {
  const int sr = kEffectRate;
  Samples s = Impact(0.5f, sr, 100.0f, 40.0f, 2500.0f, 51);
  VoiceShape grunt;
  grunt.pitch = Breakpoints{{0.0f, 125.0f}, {0.25f, 92.0f}};
  grunt.voiced = Breakpoints{{0.0f, 0.0f}, {0.03f, 1.0f}, {0.14f, 0.8f}, {0.26f, 0.0f}};
  grunt.aspiration = Breakpoints{{0.0f, 0.6f}, {0.05f, 0.2f}, {0.26f, 0.0f}};
  grunt.f1 = Breakpoints{{0.0f, 600.0f}, {0.26f, 500.0f}};
  grunt.f2 = Breakpoints{{0.0f, 1100.0f}};
  grunt.f3 = Breakpoints{{0.0f, 2500.0f}};
  grunt.jitter = 0.03f;
  grunt.seed = 53;
  Samples voice = RenderVoice(grunt, 0.28f, sr);
  Normalize(voice, 0.6f);
  MixInto(s, voice, SampleCount(0.04f, sr));
  SoftClip(s, 1.4f);
  Normalize(s, 0.9f);
  return {s, sr};
}

}  // namespace sky::content::sounds
