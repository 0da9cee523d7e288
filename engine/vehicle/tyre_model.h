// The tyre of a raycast wheel over one physics step, as plain numbers: from the load on
// the tyre, the ground speed of its contact point and the wheel's spin, the forward and
// sideways forces it puts on the car and the spin it ends the step with. The step is cut
// into sub-steps (more when fast), each of which never lets friction push the slip past
// zero, so a stiff curve cannot make the wheel or the car ring. Below kStaticSpeed the
// grip blends into static friction: the force that stops the contact sliding (gravity's
// pull along the ground included), up to the curve's peak, which holds a braked car on a
// slope and a parked one still.
#pragma once

#include "engine/vehicle/wheel_friction_curve.h"

namespace sky {

struct TyreSetup {
  float radius = 0.5f;           // m, > 0
  float inertia = 2.5f;          // kg m^2, spin inertia of the wheel (mass r^2 / 2), > 0
  float motorTorque = 0;         // N m, drives the spin either way
  float brakeTorque = 0;         // N m, >= 0, slows the spin and never reverses it
  WheelFrictionCurve forward;    // grip against forward slip
  WheelFrictionCurve sideways;   // grip against sideways slip
};

struct TyreContact {
  float normalLoad = 0;       // N, >= 0: the suspension force pressing the tyre down
  // kg, >= 0: the part of the car this wheel moves along its forward and sideways, as a
  // push at the contact point feels it (the body's turn about its centre included).
  float forwardMass = 0;
  float sidewaysMass = 0;
  float forwardSpeed = 0;     // m/s, ground speed of the contact point along the wheel's forward
  float sidewaysSpeed = 0;    // m/s, along its sideways (right)
  // m/s^2: the pull of gravity on the wheel's share of the car along the forward and
  // sideways directions, divided by forwardMass and sidewaysMass (what friction must hold).
  float forwardGravity = 0;
  float sidewaysGravity = 0;
};

struct TyreResult {
  float forwardForce = 0;      // N, mean over the step, along the wheel's forward
  float sidewaysForce = 0;     // N, mean over the step, along its sideways (right)
  float angularVelocity = 0;   // rad/s at the end of the step, positive rolling forward
  float forwardSlip = 0;       // m/s, ground speed - rim speed: negative while driving, positive braking
  float sidewaysSlip = 0;      // m/s, ground speed sideways
};

// Friction takes away at most this share of the car's slip over one step. Not all of it:
// a wheel knows only its own share of the car, while the other wheels and the springs
// act on the same body in the same step; taking all would overshoot and rock a parked car.
inline constexpr float kSlipTakenPerStep = 0.6f;
// Rolling resistance: a torque of this times load x radius against the spin, so a car
// left rolling slows down (by this times g) and one left standing stays put.
inline constexpr float kRollingResistance = 0.015f;
// Below this contact speed (m/s) the grip blends towards static friction.
inline constexpr float kStaticSpeed = 0.5f;
// A wheel pushes at most this many times its load, whatever its curves say.
inline constexpr float kMaxGripPerLoad = 4.0f;

// One step of `step` seconds of a grounded tyre. Every output is finite.
TyreResult StepTyre(const TyreSetup& setup, const TyreContact& contact, float angularVelocity, float step);

// One step of a wheel in the air: motor and brake act on the spin, which also decays.
float SpinInAir(const TyreSetup& setup, float angularVelocity, float step);

// How many sub-steps a step of `step` seconds at `speed` m/s takes.
int TyreSubsteps(float speed, float step);

}  // namespace sky
