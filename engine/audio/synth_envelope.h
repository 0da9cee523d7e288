// Envelopes for the synthesis toolkit: ADSR, exponential decay and breakpoint lines.
// All take time in seconds since the note began and return a level (usually 0..1).
// Pure functions, any thread.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace sky::synth {

struct Adsr {
  float attack = 0.01f;   // seconds to reach 1
  float decay = 0.1f;     // seconds to fall to the sustain level
  float sustain = 0.7f;   // level held while the note is held, 0..1
  float release = 0.2f;   // seconds to fall to 0 after the note is let go

  // Level at `t` seconds for a note held `gate` seconds (the release starts from
  // wherever the envelope was at the gate, even mid-attack).
  float At(float t, float gate) const;
  // Seconds until the envelope is silent for a note held `gate` seconds.
  float Length(float gate) const { return gate + release; }
};

// exp(-t / timeConstant): the ring of struck and plucked things. 1 at t = 0.
float ExpDecay(float t, float timeConstant);
// A linear attack of `attack` seconds, then an exponential decay.
float AttackDecay(float t, float attack, float timeConstant);

// Straight lines through (time, level) points; held flat before the first and after the
// last. Points must be in time order.
class Breakpoints {
 public:
  Breakpoints(std::initializer_list<std::pair<float, float>> points) : points_(points) {}
  explicit Breakpoints(std::vector<std::pair<float, float>> points) : points_(std::move(points)) {}
  float At(float t) const;

 private:
  std::vector<std::pair<float, float>> points_;
};

}  // namespace sky::synth
