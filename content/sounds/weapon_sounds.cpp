// Guns, the rocket launcher, reloading and explosions.
#include <cmath>

#include "content/sounds/sound_recipes.h"
#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"

namespace sky::content::sounds {

using namespace synth;

namespace {

struct Shot {
  float crackHz, crackDecay;      // the supersonic crack: bright noise, very short
  float bodyHz, bodyDecay;        // the muzzle blast: mid noise band
  float boomFrom, boomTo, boomDecay;  // the low punch
  float tailDecay;                // the street's reverb
  float echoDelay;                // one slap-back echo off a wall, seconds
  float drive;                    // saturation
};

Samples GunShot(const Shot& p, float seconds, std::uint32_t seed) {
  const int sr = kEffectRate;
  Samples s = NoiseBurst(seconds, sr, seed, Biquad::Mode::HighPass, p.crackHz, 0.7f, 0.0003f, p.crackDecay);
  MixInto(s, NoiseBurst(seconds, sr, seed + 1, Biquad::Mode::BandPass, p.bodyHz, 0.7f, 0.0005f, p.bodyDecay), 0, 0.9f);
  MixInto(s, Thump(seconds, sr, p.boomFrom, p.boomTo, 0.05f, p.boomDecay), 0, 0.9f);
  Samples tail = NoiseBurst(seconds, sr, seed + 2, Biquad::Mode::LowPass, 1200.0f, 0.7f, 0.01f, p.tailDecay);
  MixInto(s, tail, 0, 0.25f);
  // The wall gives back a duller copy.
  Samples echo = s;
  OnePole dull(OnePole::Mode::LowPass, 2500.0f, float(sr));
  for (float& v : echo) v = dull.Process(v);
  MixInto(s, echo, SampleCount(p.echoDelay, sr), 0.4f);
  SoftClip(s, p.drive);
  FadeOut(s, sr, 0.05f);
  Normalize(s, 0.95f);
  return s;
}

}  // namespace

SoundData GunPistol() {
  const Shot pistol{2000.0f, 0.006f, 800.0f, 0.03f, 180.0f, 60.0f, 0.06f, 0.15f, 0.09f, 2.0f};
  return {GunShot(pistol, 0.6f, 101), kEffectRate};
}

// Sharper crack, stronger blast, longer tail.
SoundData GunRifle() {
  const Shot rifle{3000.0f, 0.004f, 1200.0f, 0.045f, 140.0f, 50.0f, 0.09f, 0.25f, 0.12f, 2.5f};
  return {GunShot(rifle, 0.75f, 111), kEffectRate};
}

// An ignition pop, then a roar whose tone darkens as the rocket leaves, with a whistle.
SoundData RocketLaunch() {
  const int sr = kEffectRate;
  const float length = 1.8f;
  Noise noise(121);
  Biquad roar, whistle;
  Samples s = Render(length, sr, [&](float t) {
    if ((int(t * float(sr)) & 31) == 0) {
      roar.Set(Biquad::Mode::LowPass, SweepExp(3000.0f, 500.0f, t / length), 0.8f, float(sr));
      whistle.Set(Biquad::Mode::BandPass, SweepExp(2500.0f, 1200.0f, t / length), 6.0f, float(sr));
    }
    const float level = AttackDecay(t, 0.05f, 0.7f);
    const float n = 0.6f * noise.White() + 0.8f * noise.Brown();
    return roar.Process(n) * level + whistle.Process(noise.White()) * level * 0.8f;
  });
  MixInto(s, Thump(0.4f, sr, 90.0f, 40.0f, 0.1f, 0.08f), 0, 0.8f);
  MixInto(s, NoiseBurst(0.2f, sr, 123, Biquad::Mode::BandPass, 1500.0f, 0.7f, 0.0005f, 0.02f), 0, 0.7f);
  FadeOut(s, sr, 0.3f);
  Normalize(s, 0.9f);
  return {s, sr};
}

// Magazine out (two ticks), magazine in (click and thunk), slide pulled and let go.
SoundData Reload() {
  const int sr = kEffectRate;
  Samples s = Silence(0.7f, sr);
  MixInto(s, MetalClick(0.06f, sr, 2100.0f, 0.012f, 131), 0, 0.7f);
  MixInto(s, MetalClick(0.06f, sr, 2600.0f, 0.01f, 132), SampleCount(0.012f, sr), 0.5f);
  MixInto(s, MetalClick(0.08f, sr, 1700.0f, 0.02f, 133), SampleCount(0.30f, sr), 1.0f);
  MixInto(s, Thump(0.08f, sr, 260.0f, 160.0f, 0.03f, 0.02f), SampleCount(0.30f, sr), 0.5f);
  MixInto(s, NoiseBurst(0.06f, sr, 134, Biquad::Mode::BandPass, 3000.0f, 1.0f, 0.02f, 0.01f), SampleCount(0.48f, sr), 0.4f);
  MixInto(s, MetalClick(0.1f, sr, 1900.0f, 0.025f, 135), SampleCount(0.54f, sr), 1.0f);
  Normalize(s, 0.8f);
  return {s, sr};
}

// A crack, a deep blast whose tone falls from bright to rumble, a sub boom and flying
// debris crackling for a second.
SoundData Explosion() {
  const int sr = kEffectRate;
  const float length = 2.8f;
  Noise noise(141), debris(143);
  Biquad blast, blast2, crackle(Biquad::Mode::BandPass, 1800.0f, 2.0f, float(sr));
  OnePole debrisTone(OnePole::Mode::LowPass, 4000.0f, float(sr));
  float grain = 0.0f;  // level of the debris grain sounding now
  Samples s = Render(length, sr, [&](float t) {
    if ((int(t * float(sr)) & 31) == 0) {
      const float cut = SweepExp(2500.0f, 120.0f, t / 1.5f);
      blast.Set(Biquad::Mode::LowPass, cut, 0.7f, float(sr));
      blast2.Set(Biquad::Mode::LowPass, cut, 0.7f, float(sr));
    }
    const float body = blast2.Process(blast.Process(noise.Brown() * 0.8f + noise.White() * 0.4f)) * AttackDecay(t, 0.005f, 0.6f);
    // Sparse pieces landing: 3 ms grains of noise, fewer as the debris settles.
    if (t > 0.15f && t < 1.6f && grain <= 0.0f && debris.Uniform() < 0.004f * ExpDecay(t, 0.6f)) grain = 1.0f;
    const float pieces = debrisTone.Process(crackle.Process(debris.White() * grain));
    grain = std::fmax(grain - 1.0f / (0.003f * float(sr)), 0.0f);
    return body * 2.5f + pieces * 0.8f;
  });
  MixInto(s, NoiseBurst(0.1f, sr, 145, Biquad::Mode::HighPass, 1500.0f, 0.7f, 0.0003f, 0.01f), 0, 0.8f);
  MixInto(s, Thump(1.5f, sr, 60.0f, 30.0f, 0.5f, 0.35f), 0, 1.0f);
  SoftClip(s, 2.0f);
  FadeOut(s, sr, 0.4f);
  Normalize(s, 0.95f);
  return {s, sr};
}

}  // namespace sky::content::sounds
