#include "engine/time/time.h"

#include <algorithm>

namespace sky {

Time::State Time::s_;

int Time::BeginFrame(double realDelta) {
  if (!(realDelta > 0)) realDelta = 0;  // negative or NaN: no time passed
  s_.unscaledDeltaTime = static_cast<float>(realDelta);
  s_.unscaledTime += realDelta;
  double scaled = std::min(realDelta * s_.timeScale, static_cast<double>(kMaxFrameTime));
  s_.deltaTime = static_cast<float>(scaled);
  s_.time += scaled;
  ++s_.frameCount;

  s_.physicsAccumulator += scaled;
  int steps = 0;
  // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
  const double step = s_.fixedDeltaTime;
  while (s_.physicsAccumulator + 1e-9 >= step) {
    s_.physicsAccumulator -= step;
    ++steps;
  }
  return steps;
}

void Time::Reset() { s_ = State{}; }

}  // namespace sky
