/*
 * Recursive filters fed one sample at a time. Set turns a frequency into coefficients and Process
 * applies them to the stored history. Set leaves that history alone, so a sweep carries on from
 * the running signal.
 */
#include "engine/audio/synth_filter.h"

#include <algorithm>
#include <cmath>

namespace sky::synth {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void OnePole::Set(Mode mode, float cutoffHz, float sampleRate) {
  mode_ = mode;
  const float fc = std::clamp(cutoffHz, 1.0f, sampleRate * 0.49f);
  // 1000 Hz at 44100 gives about 0.133: each sample closes that share of the gap to the input.
  a_ = 1.0f - std::exp(-2.0f * kPi * fc / sampleRate);
}

float OnePole::Process(float x) {
  low_ += a_ * (x - low_);
  // The high-pass is what the low-pass leaves over, so both modes share one state.
  return mode_ == Mode::LowPass ? low_ : x - low_;
}

void Biquad::Set(Mode mode, float frequencyHz, float q, float sampleRate) {
  const float f = std::clamp(frequencyHz, 10.0f, sampleRate * 0.45f);
  const float w = 2.0f * kPi * f / sampleRate;
  const float cw = std::cos(w);
  // The floor on q prevents a division by zero.
  const float alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
  float b0 = 0, b1 = 0, b2 = 0;
  switch (mode) {
    case Mode::LowPass:
      b0 = (1.0f - cw) * 0.5f;
      b1 = 1.0f - cw;
      b2 = b0;
      break;
    case Mode::HighPass:
      b0 = (1.0f + cw) * 0.5f;
      b1 = -(1.0f + cw);
      b2 = b0;
      break;
    case Mode::BandPass:
      b0 = alpha;
      b1 = 0.0f;
      b2 = -alpha;
      break;
  }
  const float a0 = 1.0f + alpha;
  // Scaling by a0 here spares Process a division per sample.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0f * cw / a0;
  a2_ = (1.0f - alpha) / a0;
}

float Biquad::Process(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = std::abs(y) < 1e-20f ? 0.0f : y;  // no denormals in long tails
  return y1_;
}

}  // namespace sky::synth
