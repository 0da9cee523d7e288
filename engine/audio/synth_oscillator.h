// Oscillators for the synthesis toolkit: sine, square, saw and triangle (square and saw
// band-limited with polyBLEP so high notes do not alias), a two-operator FM voice, and
// pitch helpers (MIDI notes, sweeps). One object per voice; any thread.
#pragma once

namespace sky::synth {

enum class Wave { Sine, Square, Saw, Triangle };

// Frequency in Hz of MIDI note `midi` (69 = A4 = 440 Hz, 60 = C4); fractions allowed.
float MidiToHz(float midi);
// Exponential sweep from `from` to `to` Hz as t goes 0..1 (clamped): equal musical steps.
float SweepExp(float from, float to, float t);

class Oscillator {
 public:
  explicit Oscillator(Wave wave = Wave::Sine, float phase = 0.0f) : wave_(wave), phase_(phase) {}
  // The next sample (-1..1) at `frequencyHz`; the frequency may change every sample.
  float Next(float frequencyHz, float sampleRate);
  // Square duty cycle 0.05..0.95 (0.5 = square).
  void SetPulseWidth(float width);
  // Phase 0..1 of the next sample.
  double phase() const { return phase_; }

 private:
  Wave wave_;
  double phase_;
  float width_ = 0.5f;
};

// Two-operator FM: a sine carrier whose phase is pushed by a sine modulator at
// `ratio` x the carrier frequency, `index` radians deep (0 = pure sine; 1..5 gives
// bells, electric pianos and growls).
class FmVoice {
 public:
  float Next(float carrierHz, float ratio, float index, float sampleRate);

 private:
  double carrier_ = 0.0;
  double modulator_ = 0.0;
};

}  // namespace sky::synth
