/*
 * Implements the scalar helpers; the angle functions build on Repeat, and LerpAngle goes through
 * DeltaAngle.
 */
#include "engine/math/mathf.h"

#include <cmath>

namespace sky {

float Repeat(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  // Floor rounds down, so negatives wrap upwards: -30 with length 360 gives 330.
  float r = t - std::floor(t / length) * length;
  // Rounding can turn a tiny negative t into `length` itself, which must stay excluded.
  return r >= length ? 0.0f : r;
}

float DeltaAngle(float current, float target) {
  // From 350 to 10, -340 wraps to 20. Exactly half a turn stays +180.
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  if (deltaTime <= 0.0f) return current;
  // The floor avoids dividing by zero below.
  smoothTime = smoothTime < 1e-4f ? 1e-4f : smoothTime;
  // Exact solution of a critically damped spring, with the exponential replaced by its
  // usual rational approximation; overshoot is cut off at the target.
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True once the output reaches or passes the target from either side; it then lands there with
  // zero velocity.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = (output - target) / deltaTime;
  }
  return output;
}

// Relies on the default floating-point rounding mode.
float RoundHalfEven(float v) { return std::nearbyint(v); }

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}

}  // namespace sky
