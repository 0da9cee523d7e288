// A tyre's grip against its slip: a two-piece curve through (0, 0), up to
// (extremumSlip, extremumValue) where it is flat, then on to (asymptoteSlip,
// asymptoteValue), flat beyond; the whole curve is multiplied by `stiffness`. Slips are
// speeds (m/s). Values up to kCoefficientCeiling are grip coefficients (times the wheel's
// normal load); larger values are newtons, applied as they are (a car tuned in forces).
#pragma once

namespace sky {

struct WheelFrictionCurve {
  // Curves with every value at or below this read as coefficients of the normal load.
  static constexpr float kCoefficientCeiling = 10.0f;

  float extremumSlip = 0.4f;    // m/s, where the grip peaks
  float extremumValue = 1.0f;   // the peak: a coefficient, or newtons (see above)
  float asymptoteSlip = 0.8f;   // m/s, from where the grip stays flat
  float asymptoteValue = 0.5f;  // the sliding grip, same unit as extremumValue
  float stiffness = 1.0f;       // multiplies both values

  // Grip at |slip| (a coefficient or newtons, stiffness included); always finite and >= 0,
  // whatever the fields hold (NaN reads as 0, huge values are capped, a zero or reversed
  // slip range steps straight to its value).
  float Evaluate(float slip) const;
  // The largest value the curve reaches (stiffness included), finite and >= 0.
  float Peak() const;
  // True when the values are coefficients of the load rather than newtons.
  bool IsCoefficient() const;
};

// Starting points for the two directions: a grippy road tyre, sliding at half its grip
// forward and three quarters sideways.
WheelFrictionCurve DefaultForwardFriction();
WheelFrictionCurve DefaultSidewaysFriction();

}  // namespace sky
