// The city's motorbike classes: how each is built (frame length, wheels, paint) and how it
// rides (mass, gears, torque, boost, engine speeds, springs, grip, lean, wheelie, speed
// limits), by class name. Read from the data file bikes.json (docs/content.md gives every
// field and its unit). Plain data, any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/data_value.h"
#include "engine/math/colour.h"
#include "engine/math/vec.h"

namespace sky::game {

struct BikeSpec {
  std::string name;                    // class name ("StreetBike"), the bike objects' name stem
  float mass = 220;                    // kg of the bike (the rider is carried, not weighed)
  float hp = 60;                       // hit points when new
  Colour colour{0.8f, 0.1f, 0.1f};     // paint of the tank and fairing
  float wheelRadius = 0.32f;           // m
  float wheelWeight = 12;              // kg per wheel
  float suspensionDistance = 0.15f;    // m of travel
  float wheelBase = 1.45f;             // m between the axles
  float springs = 30000;               // N/m per wheel
  float dampers = 2500;                // N s/m per wheel
  float bikePower = 16;                // engine torque factor (N m per unit of gear ratio)
  float shiftPower = 30;               // the same while boosting
  float brakePower = 800;              // N m of brake torque per wheel
  Vec3 shiftCentre{0, 0.3f, 0};        // m: the centre of mass from the bike's origin
  float maxSteerAngle = 30;            // degrees at the front wheel, standing
  float maxTurn = 1;                   // degrees of lean per degree of the lean target at full speed
  float maxWheelie = 20;               // degrees the nose lifts at most
  float speedWheelie = 30;             // degrees per second it lifts at display speed 50
  float slipBrake = 3;                 // rear grip divisor under the hand brake
  float idleRPM = 700;                 // engine revolutions per minute
  float shiftUpRPM = 2000;
  float shiftDownRPM = 1000;
  float stiffness = 1.5f;              // grip factor of the tyres (coefficient of the load)
  bool automaticGear = true;
  std::vector<float> gears{-2.5f, 3.0f, 2.2f, 1.7f, 1.35f, 1.1f};  // ratios; [0] is reverse (< 0)
  float limitForwardSpeed = 150;       // display speed (m/s x 2.7) the engine stops pushing at
  float limitBackwardSpeed = 15;       // the same, backwards
};

using BikeTable = std::vector<BikeSpec>;

// Reads {"bikes": [...]}; faults are recorded on the values (see engine/data).
BikeTable ReadBikeTable(const data::Value& root);
// One plain bike, for a build whose own data is broken.
BikeTable MinimalBikeTable();
// The class named `name`, or null.
const BikeSpec* FindBike(const BikeTable& table, std::string_view name);

}  // namespace sky::game
