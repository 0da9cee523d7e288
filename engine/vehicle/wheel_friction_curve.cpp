#include "engine/vehicle/wheel_friction_curve.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

// Far beyond any tyre (a car tuned in forces uses thousands): keeps products finite.
constexpr float kMaxValue = 1e7f;
constexpr float kMaxSlip = 1e6f;

float CleanValue(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, kMaxValue); }
float CleanSlip(float s) { return std::isnan(s) ? 0.0f : std::min(std::fabs(s), kMaxSlip); }
float CleanStiffness(float k) { return std::isnan(k) ? 0.0f : std::clamp(k, 0.0f, kMaxValue); }

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = CleanSlip(slip);
  const float xe = CleanSlip(extremumSlip);
  const float xa = std::max(CleanSlip(asymptoteSlip), xe);
  const float ye = CleanValue(extremumValue);
  const float ya = CleanValue(asymptoteValue);
  float y;
  if (s >= xa) {
    y = s > xe || xa > xe ? ya : ye;
  } else if (s < xe) {
    // Hermite from (0, 0) with slope 2 ye / xe to (xe, ye) with slope 0: ye t (2 - t).
    const float t = s / xe;
    y = ye * t * (2.0f - t);
  } else {
    // Hermite between the two flat points: a smoothstep.
    const float u = (s - xe) / (xa - xe);
    y = ye + (ya - ye) * u * u * (3.0f - 2.0f * u);
  }
  return std::min(y * CleanStiffness(stiffness), kMaxValue);
}

float WheelFrictionCurve::Peak() const {
  return std::min(std::max(CleanValue(extremumValue), CleanValue(asymptoteValue)) * CleanStiffness(stiffness),
                  kMaxValue);
}

bool WheelFrictionCurve::IsCoefficient() const {
  return CleanValue(extremumValue) <= kCoefficientCeiling && CleanValue(asymptoteValue) <= kCoefficientCeiling;
}

WheelFrictionCurve DefaultForwardFriction() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
WheelFrictionCurve DefaultSidewaysFriction() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }

}  // namespace sky
