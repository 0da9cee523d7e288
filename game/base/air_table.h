// The tuning of what flies: the player's helicopter (its body, lift, turning, forward
// push and rotors), the flying cars (which car class they are built on, their body in
// flying mode) and the HUD's fly slider range. Read from the data file helicopter.json
// (docs/content.md gives every field and its unit). Plain data, any thread.
#pragma once

#include <string>

#include "engine/data/data_value.h"
#include "engine/math/vec.h"

namespace sky::game {

struct HelicopterSpec {
  float mass = 1500;                 // kg
  Vec3 hullSize{2.2f, 2.0f, 5.0f};   // m: the cabin box, width, height, length
  float drag = 1;                    // the body's linear drag (1/s)
  float angularDrag = 2;             // the body's angular drag (1/s)
  float engineForce = 12;           // lift acceleration at height 0, m/s^2 (set at start)
  float turnForce = 3;               // yaw strength and smoothing rate
  float forwardForce = 10;           // forward push, m/s^2 at full input
  float forwardTiltForce = 20;       // degrees of nose tilt at full forward input
  float turnTiltForce = 30;          // degrees of bank at full turn input
  float effectiveHeight = 100;       // world height where the lift fades to 0, m (> 0)
  float turnTiltForcePercent = 1.5f; // yaw multiplier while moving forward
  float turnForcePercent = 1.3f;     // yaw strength of the turn keys
  float xSpeed = 150;                // turn input per unit of "Mouse X" per second
  float speedToMove = 2;             // 1/s: the pull toward the slider height
  float rotorSpeed = 900;            // degrees per second of the main rotor
};

struct FlyingCarSpec {
  std::string carClass = "SportsCar";  // the cars.json class the flying cars are built on
  float flyingMass = 1000;             // kg in flying mode
  float flyingDrag = 1;                // linear drag in flying mode
  float flyingAngularDrag = 4;         // angular drag in flying mode
  float roadDrag = 0.01f;              // linear drag back in road mode
  float roadAngularDrag = 0.05f;       // angular drag back in road mode
  float speedToMove = 1;               // 1/s: the pull toward the slider height
};

struct AirTable {
  HelicopterSpec helicopter;
  FlyingCarSpec flyingCar;
  float sliderMin = 15;   // world height at the fly slider's bottom, m (below the streets: it lands)
  float sliderMax = 110;  // world height at its top, m
};

// Reads {"helicopter": {...}, "flying_car": {...}, "fly_slider": {...}}; faults are
// recorded on the values (see engine/data).
AirTable ReadAirTable(const data::Value& root);
// The values above, for a build whose own data is broken.
AirTable MinimalAirTable();

}  // namespace sky::game
