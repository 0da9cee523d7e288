// Engine loops for cars, motorbikes, the helicopter and boats. The game raises their
// pitch with the revs, so each is a steady idle-to-mid note: a train of firing pulses
// (each a burst of combustion noise and a ring of the exhaust pipe) over the engine's
// harmonic tone, through a muffler. Every periodic part fits a whole number of times
// into the loop, the noise is a table read round the loop, and the filters run twice
// round (sound_helpers.h, SecondHalf), so the loop has no seam.
#include <cmath>
#include <vector>

#include "content/sounds/sound_recipes.h"
#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_noise.h"

namespace sky::content::sounds {

using namespace synth;

namespace {

constexpr float kTwoPi = 6.2831853f;

struct EngineSpec {
  float loopSeconds = 1.0f;
  int cyclesPerLoop = 44;           // firing cycles in the loop (the note, Hz, for 1 s)
  std::vector<float> pulsePhases{0.0f};  // firings within a cycle, 0..1 (a V-twin has two)
  float pulseDecay = 0.006f;        // seconds
  float noiseLevel = 0.6f;          // combustion noise in each pulse
  float pipeHz = 180.0f;            // exhaust resonance rung by each pulse
  float toneLevel = 0.4f;           // saw at the cycle rate
  float halfOrderLevel = 0.06f;     // sine at half the cycle rate (crank rumble); needs an even cycle count
  float mufflerHz = 1000.0f;        // final low-pass
  float drive = 1.5f;               // saturation (rasp)
  float unevenness = 0.25f;         // random variation of pulse strength, 0..1
  std::uint32_t seed = 1;
};

Samples RenderEngine(const EngineSpec& e, int sr) {
  const int n = SampleCount(e.loopSeconds, sr);
  const float cycleHz = float(e.cyclesPerLoop) / e.loopSeconds;
  Noise noise(e.seed);
  std::vector<float> table(static_cast<size_t>(n));
  for (float& v : table) v = noise.White();
  const size_t pulses = e.pulsePhases.size();
  std::vector<float> strength(size_t(e.cyclesPerLoop) * pulses);
  for (float& g : strength) g = 1.0f - e.unevenness * noise.Uniform();

  Biquad pipe(Biquad::Mode::BandPass, e.pipeHz, 2.0f, float(sr));
  Biquad muffler(Biquad::Mode::LowPass, e.mufflerHz, 0.8f, float(sr));
  Samples two(size_t(2 * n));
  for (int i = 0; i < 2 * n; ++i) {
    const int j = i % n;
    const float t = float(j) / float(sr);
    const float cycles = t * cycleHz;
    const int cycle = int(cycles) % e.cyclesPerLoop;
    const float pos = cycles - std::floor(cycles);
    float env = 0.0f;
    for (size_t p = 0; p < pulses; ++p) {
      float since = pos - e.pulsePhases[p];
      int c = cycle;
      if (since < 0.0f) {
        since += 1.0f;
        c = (c + e.cyclesPerLoop - 1) % e.cyclesPerLoop;
      }
      env += std::exp(-since / cycleHz / e.pulseDecay) * strength[size_t(c) * pulses + p];
    }
    const float bang = table[size_t(j)] * e.noiseLevel * env + env * 0.5f;
    const float saw = 2.0f * pos - 1.0f;
    const float rumble = std::sin(kTwoPi * cycleHz * 0.5f * t);
    const float raw = pipe.Process(bang) * 2.0f + bang * 0.3f + saw * e.toneLevel + rumble * e.halfOrderLevel;
    two[size_t(i)] = muffler.Process(raw);
  }
  Samples s = SecondHalf(two);
  RemoveDc(s);
  Normalize(s, 1.0f);
  SoftClip(s, e.drive);
  Normalize(s, 0.8f);
  return s;
}

}  // namespace

// A four-cylinder car at idle: 44 firings a second, deep and smooth.
SoundData EngineCarLoop() {
  EngineSpec e;
  e.seed = 201;
  return {RenderEngine(e, kLoopRate), kLoopRate, true};
}

// A V-twin motorbike: pairs of uneven firings, brighter and raspier.
SoundData EngineBikeLoop() {
  EngineSpec e;
  e.cyclesPerLoop = 28;
  e.pulsePhases = {0.0f, 0.38f};
  e.pulseDecay = 0.005f;
  e.noiseLevel = 0.8f;
  e.pipeHz = 320.0f;
  e.toneLevel = 0.3f;
  e.mufflerHz = 2200.0f;
  e.drive = 3.0f;
  e.seed = 211;
  return {RenderEngine(e, kLoopRate), kLoopRate, true};
}

// An outboard motor: a low burble over water sloshing at the hull.
SoundData EngineBoatLoop() {
  EngineSpec e;
  e.cyclesPerLoop = 38;
  e.pulseDecay = 0.008f;
  e.pipeHz = 140.0f;
  e.mufflerHz = 600.0f;
  e.halfOrderLevel = 0.25f;
  e.seed = 221;
  const int sr = kLoopRate;
  Samples s = RenderEngine(e, sr);
  const int n = int(s.size());
  Noise noise(223);
  std::vector<float> table(static_cast<size_t>(n));
  for (float& v : table) v = noise.White();
  Biquad slosh(Biquad::Mode::BandPass, 500.0f, 0.8f, float(sr));
  Samples water(size_t(2 * n));
  for (int i = 0; i < 2 * n; ++i) {
    const float t = float(i % n) / float(sr);
    const float wave = 0.55f + 0.3f * std::sin(kTwoPi * 2.0f * t) + 0.15f * std::sin(kTwoPi * 3.0f * t + 1.0f);
    water[size_t(i)] = slosh.Process(table[size_t(i % n)]) * wave;
  }
  MixInto(s, SecondHalf(water), 0, 0.35f);
  Normalize(s, 0.8f);
  return {s, sr, true};
}

// Two blades slapping the air 16 times a second, a turbine whine and the tail rotor.
SoundData EngineHeliLoop() {
  const int sr = kLoopRate;
  const float loop = 1.0f;
  const int n = SampleCount(loop, sr);
  Noise noise(231);
  std::vector<float> table(static_cast<size_t>(n));
  for (float& v : table) v = noise.White();
  Biquad slap(Biquad::Mode::BandPass, 250.0f, 1.2f, float(sr));
  Biquad wind(Biquad::Mode::LowPass, 700.0f, 0.7f, float(sr));
  Biquad tail(Biquad::Mode::BandPass, 1100.0f, 2.0f, float(sr));
  Samples two(size_t(2 * n));
  for (int i = 0; i < 2 * n; ++i) {
    const int j = i % n;
    const float t = float(j) / float(sr);
    const float blade = t * 16.0f - std::floor(t * 16.0f);
    const float tailPos = t * 88.0f - std::floor(t * 88.0f);
    const float slapEnv = std::exp(-blade / 16.0f / 0.012f);
    const float thud = std::sin(kTwoPi * 16.0f * 4.0f * t) * slapEnv;
    const float noisy = table[size_t(j)];
    two[size_t(i)] = slap.Process(noisy * slapEnv) * 2.5f + thud * 0.5f + wind.Process(noisy) * 0.25f +
                     tail.Process(noisy * std::exp(-tailPos / 88.0f / 0.002f)) * 0.3f +
                     0.06f * std::sin(kTwoPi * 1200.0f * t) + 0.03f * std::sin(kTwoPi * 2400.0f * t);
  }
  Samples s = SecondHalf(two);
  RemoveDc(s);
  SoftClip(s, 1.3f);
  Normalize(s, 0.8f);
  return {s, sr, true};
}

}  // namespace sky::content::sounds
