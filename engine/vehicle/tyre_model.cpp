#include "engine/vehicle/tyre_model.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

// The longest sub-step, seconds; and another sub-step for every this many m/s.
constexpr float kMaxSubstep = 0.005f;
constexpr float kSpeedPerSubstep = 10.0f;
constexpr int kMaxSubsteps = 16;
// Halvings of the friction solve: the force to 2^-14 of the sub-step's largest.
constexpr int kSolveHalvings = 14;
// A wheel in the air loses this share of its spin per second (bearings, air).
constexpr float kAirSpinDecay = 0.5f;
// Spin and speeds are held within these, so nothing overflows (rad/s, m/s, N m).
constexpr float kMaxSpin = 1e4f;
constexpr float kMaxSpeed = 1e4f;
constexpr float kMaxTorque = 1e8f;

float Clean(float v, float limit) { return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0f; }
float Positive(float v, float limit, float fallback) { return std::isfinite(v) && v > 0 ? std::min(v, limit) : fallback; }
float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// The brake takes up to `delta` of spin off, stopping at zero.
float Brake(float spin, float delta) { return std::fabs(spin) <= delta ? 0.0f : spin - Sign(spin) * delta; }

// Grip limit of a curve at a slip, in newtons: the curve, or (near standstill) its peak.
struct Grip {
  const WheelFrictionCurve& curve;
  float load;          // N
  float staticWeight;  // 0..1

  float Scale(float value) const {
    const float f = curve.IsCoefficient() ? value * load : value;
    return std::min(f, kMaxGripPerLoad * load);
  }
  float Peak() const { return Scale(curve.Peak()); }
  float At(float slip) const {
    const float dynamic = Scale(curve.Evaluate(slip));
    return dynamic + (Peak() - dynamic) * staticWeight;
  }
};

// The friction force of one sub-step. `drift` (m/s, signed as the force) is the slip the
// sub-step would end with without friction; each newton takes `give` m/s of it away. The
// force is the F with F = grip(|drift| - F give): the grip read at the slip the sub-step
// ends with, so a stiff curve neither overshoots nor needs a large slip to push. It takes
// away no more than `target` (m/s, same sign convention), at `capGive` m/s per newton.
// Solved by halving.
float SolveFriction(const Grip& grip, float drift, float target, float capGive, float give) {
  if (!(capGive > 0) || !(give > 0) || target == 0) return 0;
  const float s = std::fabs(drift);
  float lo = 0, hi = std::fabs(target) / capGive;
  for (int i = 0; i < kSolveHalvings; ++i) {
    const float mid = 0.5f * (lo + hi);
    if (grip.At(std::max(s - mid * give, 0.0f)) > mid)
      lo = mid;
    else
      hi = mid;
  }
  return Sign(target) * 0.5f * (lo + hi);
}

}  // namespace

int TyreSubsteps(float speed, float step) {
  if (!(step > 0) || !std::isfinite(step)) return 1;
  const float bySpeed = std::isfinite(speed) ? std::fabs(speed) / kSpeedPerSubstep : kMaxSubsteps;
  const float byStep = step / kMaxSubstep;
  return std::clamp(static_cast<int>(std::ceil(std::max(bySpeed, byStep))), 1, kMaxSubsteps);
}

float SpinInAir(const TyreSetup& setup, float angularVelocity, float step) {
  if (!(step > 0) || !std::isfinite(step)) return Clean(angularVelocity, kMaxSpin);
  const float inertia = Positive(setup.inertia, 1e6f, 1.0f);
  float w = Clean(angularVelocity, kMaxSpin);
  w += Clean(setup.motorTorque, kMaxTorque) / inertia * step;
  w = Brake(w, Positive(setup.brakeTorque, kMaxTorque, 0.0f) / inertia * step);
  return Clean(w / (1.0f + kAirSpinDecay * step), kMaxSpin);
}

TyreResult StepTyre(const TyreSetup& setup, const TyreContact& contact, float angularVelocity, float step) {
  TyreResult out;
  const float r = Positive(setup.radius, 100.0f, 0.5f);
  const float inertia = Positive(setup.inertia, 1e6f, 1.0f);
  const float motor = Clean(setup.motorTorque, kMaxTorque);
  const float brake = Positive(setup.brakeTorque, kMaxTorque, 0.0f);
  const float load = Positive(contact.normalLoad, 1e9f, 0.0f);
  const float forwardMass = Positive(contact.forwardMass, 1e9f, 0.0f);
  const float sidewaysMass = Positive(contact.sidewaysMass, 1e9f, 0.0f);
  float vf = Clean(contact.forwardSpeed, kMaxSpeed);
  float vs = Clean(contact.sidewaysSpeed, kMaxSpeed);
  const float gf = Clean(contact.forwardGravity, 1e3f);
  const float gs = Clean(contact.sidewaysGravity, 1e3f);
  float w = Clean(angularVelocity, kMaxSpin);
  if (!(step > 0) || !std::isfinite(step) || load <= 0 || forwardMass <= 0 || sidewaysMass <= 0) {
    out.angularVelocity = SpinInAir(setup, w, step);
    out.forwardSlip = vf - w * r;
    out.sidewaysSlip = vs;
    return out;
  }

  const int n = TyreSubsteps(vf, step);
  const float h = step / static_cast<float>(n);
  // The share of the slip one sub-step may take, so that n of them take kSlipTakenPerStep.
  const float taken = 1.0f - std::pow(1.0f - kSlipTakenPerStep, 1.0f / static_cast<float>(n));
  const float staticWeight = std::clamp(1.0f - std::sqrt(vf * vf + vs * vs) / kStaticSpeed, 0.0f, 1.0f);
  const Grip forward{setup.forward, load, staticWeight};
  const Grip sideways{setup.sideways, load, staticWeight};
  const float forwardPeak = forward.Peak(), sidewaysPeak = sideways.Peak();
  // The brake and the tyre's rolling resistance both only slow the spin.
  const float holding = brake + kRollingResistance * load * r;
  double sumForward = 0, sumSideways = 0;
  for (int i = 0; i < n; ++i) {
    // Motor first; then the forward force that would end the sub-step with rim and ground
    // at one speed (the force speeds the car up and slows the rim), capped by the grip.
    // The wheel's own share of the slip is known exactly; the car's is taken in part.
    const float driven = w + motor / inertia * h;
    const float slip = driven * r - vf;
    const float give = h * (1.0f / forwardMass + r * r / inertia);  // slip lost per newton
    const float capGive = h * (1.0f / (taken * forwardMass) + r * r / inertia);
    const float drift = slip - gf * h;
    float ff = SolveFriction(forward, drift, drift, capGive, give);
    const float spun = driven - ff * r / inertia * h;
    const bool locked = std::fabs(spun) <= holding / inertia * h;
    if (locked) {
      // The brake holds the wheel: the tyre now moves the car alone (gravity's pull on
      // its share met in full), as far as the brake can hold against motor and tyre.
      const float lockedGive = h / forwardMass;
      ff = SolveFriction(forward, -vf - gf * h, -taken * vf - gf * h, lockedGive, lockedGive);
      ff = std::clamp(ff, (motor - holding) / r, (motor + holding) / r);
    }
    const float sidewaysGive = h / sidewaysMass;
    float fs = SolveFriction(sideways, -(vs + gs * h), -(taken * vs + gs * h), sidewaysGive, sidewaysGive);
    // Friction ellipse: together the two cannot exceed what each could alone.
    const float ef = forwardPeak > 0 ? ff / forwardPeak : 0.0f;
    const float es = sidewaysPeak > 0 ? fs / sidewaysPeak : 0.0f;
    const float e = ef * ef + es * es;
    if (e > 1.0f) {
      const float k = 1.0f / std::sqrt(e);
      ff *= k;
      fs *= k;
    }
    if (forwardPeak <= 0) ff = 0;
    if (sidewaysPeak <= 0) fs = 0;
    w = locked ? 0.0f : Brake(driven - ff * r / inertia * h, holding / inertia * h);
    w = Clean(w, kMaxSpin);
    vf = Clean(vf + (ff / forwardMass + gf) * h, kMaxSpeed);
    vs = Clean(vs + (fs / sidewaysMass + gs) * h, kMaxSpeed);
    sumForward += ff;
    sumSideways += fs;
  }
  out.forwardForce = static_cast<float>(sumForward / n);
  out.sidewaysForce = static_cast<float>(sumSideways / n);
  out.angularVelocity = w;
  out.forwardSlip = Clean(contact.forwardSpeed, kMaxSpeed) - Clean(angularVelocity, kMaxSpin) * r;
  out.sidewaysSlip = Clean(contact.sidewaysSpeed, kMaxSpeed);
  return out;
}

}  // namespace sky
