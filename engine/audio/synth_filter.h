// Filters for the synthesis toolkit: one-pole low/high-pass (cheap smoothing, tone) and
// biquads (RBJ cookbook: low-pass, high-pass, band-pass with 0 dB peak). Cut-offs may be
// changed while running for sweeps; changing a biquad costs a few trig calls, so sweep
// code updates it every few dozen samples. One object per signal path; any thread.
#pragma once

namespace sky::synth {

class OnePole {
 public:
  enum class Mode { LowPass, HighPass };
  OnePole() = default;
  OnePole(Mode mode, float cutoffHz, float sampleRate) { Set(mode, cutoffHz, sampleRate); }
  void Set(Mode mode, float cutoffHz, float sampleRate);
  float Process(float x);

 private:
  Mode mode_ = Mode::LowPass;
  float a_ = 1.0f;  // smoothing factor 0..1
  float low_ = 0.0f;
};

class Biquad {
 public:
  enum class Mode { LowPass, HighPass, BandPass };
  Biquad() = default;
  // `q` 0.707 is flat; higher rings (resonance, formants).
  Biquad(Mode mode, float frequencyHz, float q, float sampleRate) { Set(mode, frequencyHz, q, sampleRate); }
  void Set(Mode mode, float frequencyHz, float q, float sampleRate);
  float Process(float x);
  void Reset() { x1_ = x2_ = y1_ = y2_ = 0.0f; }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace sky::synth
