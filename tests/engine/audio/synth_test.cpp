/*
 * Checks the building blocks of generated sound: oscillators, FM, noise, envelopes, filters and
 * buffer mixing. Most signal checks render up to a second of samples and measure them by zero
 * crossings, peak or RMS, so they pin pitch, level and spectral lean rather than exact samples.
 * Envelopes and mixing have exact answers and are compared value by value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/audio/synth_buffer.h"
#include "engine/audio/synth_envelope.h"
#include "engine/audio/synth_filter.h"
#include "engine/audio/synth_noise.h"
#include "engine/audio/synth_oscillator.h"

namespace sky::synth {
namespace {

constexpr int kRate = 44100;

// Rising zero crossings per second.
float CrossingsPerSecond(const Samples& s, int rate) {
  int n = 0;
  // Zero counts as non-negative, so a wave that passes through an exact 0 is counted once. The
  // first sample has no predecessor, so a wave that starts by rising from 0 loses that crossing.
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
  return float(n) * float(rate) / float(s.size());
}

// A fresh oscillator is made for each call, so two calls with the same arguments start at the same
// phase and can be compared sample by sample.
Samples Generate(Wave wave, float hz, float seconds = 1.0f) {
  Oscillator osc(wave);
  Samples s(size_t(SampleCount(seconds, kRate)));
  for (float& v : s) v = osc.Next(hz, float(kRate));
  return s;
}

TEST(OscillatorTest, EveryWaveHasItsPitchAndStaysInRange) {
  for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
    const Samples s = Generate(w, 441.0f);
    EXPECT_NEAR(CrossingsPerSecond(s, kRate), 441.0f, 2.0f) << int(w);
    EXPECT_LT(Peak(s), 1.25f) << int(w);  // polyBLEP may overshoot a little
    // The expected levels at full scale are 1 for a square, about 0.71 for a sine and about 0.58
    // for saw and triangle, so 0.5 lies below all four.
    EXPECT_GT(Rms(s), 0.5f) << int(w);
  }
  EXPECT_FLOAT_EQ(MidiToHz(69), 440.0f);
  EXPECT_NEAR(MidiToHz(60), 261.626f, 0.01f);
  // The sweep is even in pitch, not in hertz: halfway is 100 * sqrt(400 / 100) = 200, where a
  // linear sweep would give 250.
  EXPECT_NEAR(SweepExp(100.0f, 400.0f, 0.5f), 200.0f, 1e-3f);
}

TEST(OscillatorTest, FmIndexZeroIsASineAndDeepIndexAddsPartials) {
  FmVoice plain, bright;
  Samples a(kRate), b(kRate);
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = plain.Next(300.0f, 1.0f, 0.0f, kRate);
    b[i] = bright.Next(300.0f, 1.0f, 5.0f, kRate);
  }
  const Samples sine = Generate(Wave::Sine, 300.0f);
  // At 300 Hz a period is 147 samples, so the first 100 cover about two thirds of a cycle.
  for (size_t i = 0; i < 100; ++i) EXPECT_NEAR(a[i], sine[i], 1e-4f);
  EXPECT_GT(CrossingsPerSecond(b, kRate), 2.0f * 300.0f);
}

TEST(NoiseTest, SeededAndCentred) {
  Noise a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const float x = a.White();
    EXPECT_EQ(x, b.White());
    // Once a difference is found the short circuit stops drawing from c, while a and b must go on
    // in lockstep for all 1000 draws.
    differs = differs || x != c.White();
  }
  EXPECT_TRUE(differs);
  // Pink and brown lean to the lows: fewer zero crossings than white.
  Noise n(3);
  Samples white(kRate), pink(kRate), brown(kRate);
  // All three colours draw from the same generator in turn, so each buffer depends on this order
  // of calls.
  for (int i = 0; i < kRate; ++i) {
    white[size_t(i)] = n.White();
    pink[size_t(i)] = n.Pink();
    brown[size_t(i)] = n.Brown();
  }
  EXPECT_LT(std::fabs(std::accumulate(white.begin(), white.end(), 0.0f)) / kRate, 0.02f);
  EXPECT_LT(CrossingsPerSecond(pink, kRate), CrossingsPerSecond(white, kRate) * 0.7f);
  EXPECT_LT(CrossingsPerSecond(brown, kRate), CrossingsPerSecond(pink, kRate) * 0.5f);
  EXPECT_LE(Peak(pink), 1.0f);
  EXPECT_LE(Peak(brown), 1.0f);
}

TEST(EnvelopeTest, AdsrExpAndBreakpoints) {
  // Attack 0.1, decay 0.2, sustain level 0.5, release 0.4. The second argument of At is when the
  // note is let go, so with 1.0 the sound ends at 1.4 and the value at 1.5 is 0.
  const Adsr e{0.1f, 0.2f, 0.5f, 0.4f};
  EXPECT_FLOAT_EQ(e.At(0.05f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(e.At(0.2f, 1.0f), 0.75f);
  EXPECT_FLOAT_EQ(e.At(0.6f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(e.At(1.2f, 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(e.At(1.5f, 1.0f), 0.0f);
  // Release starts from the level reached, not from sustain: 0.5 at time 0.05, then 0.02 / 0.4 =
  // 5% of the way down.
  EXPECT_NEAR(e.At(0.07f, 0.05f), 0.5f * 0.95f, 1e-5f);  // released mid-attack
  EXPECT_NEAR(ExpDecay(0.2f, 0.1f), std::exp(-2.0f), 1e-6f);
  const Breakpoints line{{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}};
  // Outside the first and last points the line holds their values instead of extending the slope.
  EXPECT_FLOAT_EQ(line.At(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(line.At(0.5f), 5.0f);
  EXPECT_FLOAT_EQ(line.At(1.5f), 5.0f);
  EXPECT_FLOAT_EQ(line.At(9.0f), 0.0f);
}

// Level of a sine after the filter, once settled.
float Through(auto&& filter, float hz) {
  const Samples in = Generate(Wave::Sine, hz, 0.5f);
  Samples out(in.size());
  for (size_t i = 0; i < in.size(); ++i) out[i] = filter.Process(in[i]);
  // The first 4410 of 22050 output samples are dropped so the filter's start-up does not count;
  // the result is a ratio, with 1 meaning the level is unchanged.
  return Rms(Samples(out.begin() + kRate / 10, out.end())) / Rms(in);
}

TEST(FilterTest, PassAndStopBands) {
  using M = Biquad::Mode;
  EXPECT_GT(Through(Biquad(M::LowPass, 1000, 0.707f, kRate), 100), 0.95f);
  EXPECT_LT(Through(Biquad(M::LowPass, 1000, 0.707f, kRate), 8000), 0.05f);
  EXPECT_LT(Through(Biquad(M::HighPass, 1000, 0.707f, kRate), 100), 0.05f);
  EXPECT_GT(Through(Biquad(M::HighPass, 1000, 0.707f, kRate), 8000), 0.95f);
  EXPECT_NEAR(Through(Biquad(M::BandPass, 1000, 4.0f, kRate), 1000), 1.0f, 0.05f);
  EXPECT_LT(Through(Biquad(M::BandPass, 1000, 4.0f, kRate), 4000), 0.1f);
  // One pole falls off more gently than the biquad: 500 / 8000 is about 0.06, which is why the
  // limit is 0.1 and not 0.05.
  EXPECT_LT(Through(OnePole(OnePole::Mode::LowPass, 500, kRate), 8000), 0.1f);
  EXPECT_LT(Through(OnePole(OnePole::Mode::HighPass, 500, kRate), 20), 0.1f);
}

TEST(BufferTest, MixWrapNormalise) {
  Samples dst(4, 0.0f);
  MixInto(dst, {1, 2, 3}, 2);
  // The source starts at index 2, so its third sample falls past the end and is dropped; the
  // buffer does not grow.
  EXPECT_EQ(dst, (Samples{0, 0, 1, 2}));
  MixIntoWrapped(dst, {1, 1, 1}, 3, 2.0f);
  // Starting at 3 the samples land on indices 3, 0 and 1, each scaled by 2, so the last one
  // becomes 2 + 2 = 4.
  EXPECT_EQ(dst, (Samples{2, 2, 1, 4}));
  Normalize(dst, 0.5f);
  EXPECT_FLOAT_EQ(Peak(dst), 0.5f);
  Samples silent(10, 0.0f);
  // A silent buffer has a peak of 0, and dividing by it would turn the zeros into NaN.
  Normalize(silent);
  EXPECT_EQ(Peak(silent), 0.0f);
  Samples loud{-4.0f, 0.0f, 4.0f};
  SoftClip(loud, 2.0f);
  EXPECT_LE(Peak(loud), 1.0f);
}

}  // namespace
}  // namespace sky::synth
