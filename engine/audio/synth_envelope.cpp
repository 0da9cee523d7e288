/*
 * Computes each level from the time alone and keeps no state, so samples may be asked for in any
 * order. The ADSR reads its held curve twice over: directly while the gate is open, then once at
 * the gate to find where the release starts.
 */
#include "engine/audio/synth_envelope.h"

#include <algorithm>
#include <cmath>

namespace sky::synth {

namespace {

// The strict comparisons skip an attack or decay of zero length, so neither division can be by
// zero.
float HeldLevel(const Adsr& e, float t) {
  if (t < 0.0f) return 0.0f;
  if (t < e.attack) return t / e.attack;
  t -= e.attack;
  if (t < e.decay) return 1.0f + (e.sustain - 1.0f) * (t / e.decay);
  return e.sustain;
}

}  // namespace

float Adsr::At(float t, float gate) const {
  if (t < 0.0f) return 0.0f;
  if (t < gate) return HeldLevel(*this, t);
  // With attack 0.01 and gate 0.005 the release starts from 0.5, not from 1 or the sustain level.
  const float from = HeldLevel(*this, gate);
  const float r = t - gate;
  if (release <= 0.0f || r >= release) return 0.0f;
  return from * (1.0f - r / release);
}

float ExpDecay(float t, float timeConstant) {
  if (t < 0.0f) return 0.0f;
  if (timeConstant <= 0.0f) return t == 0.0f ? 1.0f : 0.0f;
  return std::exp(-t / timeConstant);
}

float AttackDecay(float t, float attack, float timeConstant) {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  return ExpDecay(t - attack, timeConstant);
}

float Breakpoints::At(float t) const {
  if (points_.empty()) return 0.0f;
  if (t <= points_.front().first) return points_.front().second;
  for (size_t i = 1; i < points_.size(); ++i) {
    const auto& [t1, v1] = points_[i];
    // The first point later than t closes the segment.
    if (t < t1) {
      const auto& [t0, v0] = points_[i - 1];
      const float span = t1 - t0;
      return span > 0.0f ? v0 + (v1 - v0) * (t - t0) / span : v1;
    }
  }
  return points_.back().second;
}

}  // namespace sky::synth
