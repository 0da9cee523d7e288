/*
 * Generates waveforms from phases counted in cycles. Each call computes its sample from the
 * current phase and then advances it, so a frequency change bends the pitch without a jump in
 * phase.
 */
#include "engine/audio/synth_oscillator.h"

#include <algorithm>
#include <cmath>

namespace sky::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Smooths the jump of a naive waveform at phase 0 (t in 0..1, dt = phase step).
float PolyBlep(double t, double dt) {
  // For a saw the correction is -1 at phase 0 and nears +1 just before the wrap, which brings both
  // sides of the jump to 0. With dt 0 neither branch runs, so nothing divides by it.
  if (t < dt) {
    t /= dt;
    return float(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return float(t * t + t + t + 1.0);
  }
  return 0.0f;
}

}  // namespace

float MidiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

float SweepExp(float from, float to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // A ratio needs two positive ends; otherwise the sweep is linear. From 100 to 400 Hz, the
  // halfway point is 200.
  if (from <= 0.0f || to <= 0.0f) return from + (to - from) * t;
  return from * std::pow(to / from, t);
}

void Oscillator::SetPulseWidth(float width) { width_ = std::clamp(width, 0.05f, 0.95f); }

float Oscillator::Next(float frequencyHz, float sampleRate) {
  const double dt = std::clamp(double(frequencyHz) / double(sampleRate), 0.0, 0.5);
  const double t = phase_;
  float out = 0.0f;
  switch (wave_) {
    case Wave::Sine:
      out = float(std::sin(kTwoPi * t));
      break;
    case Wave::Saw:
      out = float(2.0 * t - 1.0) - PolyBlep(t, dt);
      break;
    case Wave::Square: {
      out = t < width_ ? 1.0f : -1.0f;
      out += PolyBlep(t, dt);
      // Phase measured from the falling edge, so the same correction fits there with its sign
      // reversed.
      double t2 = t - width_ + 1.0;
      t2 -= std::floor(t2);
      out -= PolyBlep(t2, dt);
      break;
    }
    case Wave::Triangle:
      out = float(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
      break;
  }
  phase_ += dt;
  // One subtraction is enough because dt is at most 0.5.
  if (phase_ >= 1.0) phase_ -= 1.0;
  return out;
}

float FmVoice::Next(float carrierHz, float ratio, float index, float sampleRate) {
  const float mod = float(std::sin(kTwoPi * modulator_)) * index;
  const float out = float(std::sin(kTwoPi * carrier_ + double(mod)));
  carrier_ += double(carrierHz) / sampleRate;
  modulator_ += double(carrierHz) * ratio / sampleRate;
  carrier_ -= std::floor(carrier_);
  modulator_ -= std::floor(modulator_);
  return out;
}

}  // namespace sky::synth
