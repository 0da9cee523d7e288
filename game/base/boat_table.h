// The boats at the pier and the things floating in the harbour: how each is built (hull
// size, colour, mass) and how it floats and drives, by name. Read from the data file
// boats.json (docs/content.md gives every field and its unit). The floating and driving
// figures the components take (push per metre of depth, damping, forces and torques) are
// worked out here from figures a designer can judge: how deep the hull sits in calm
// water, how soon the throttle comes in, the top speed, the turn rate. Plain data, any
// thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/data_value.h"
#include "engine/math/colour.h"
#include "engine/math/vec.h"

namespace sky::game {

struct BoatSpec {
  std::string name;                  // the boat objects' name stem ("Speedboat")
  float mass = 600;                  // kg
  Vec3 hullSize{2.2f, 1.0f, 5.5f};   // m: beam, hull depth (keel to deck), length
  Colour colour{0.9f, 0.9f, 0.92f};
  int slicesX = 3, slicesZ = 4;      // the float's sample grid
  float draft = 0.35f;               // m the hull sits in calm water
  float dampingRatio = 0.5f;         // of the bobbing (1 stops without overshoot)
  int interpolation = 3;             // steps each point's push is averaged over
  float centreOfMass = -0.2f;        // m above the hull's origin (the waterline mark)
  float drag = 0.6f;                 // 1/s of the speed lost to the water
  float angularDrag = 1.5f;
  float topSpeed = 14;               // m/s at full throttle on calm water
  float secondsToFull = 3;           // s from idle to the full forward force
  float turnRate = 35;               // degrees/s of turn at full steering
  float pitchTorque = 600;           // N m of bow-up at full throttle
  float rollTorque = 700;            // N m of lean into a turn at full steering
  float sinkForce = 3;               // N of extra push down, shared by the points, when sinking

  int points() const { return slicesX * slicesZ; }
  // Newtons per metre of depth per point: the points together carry the weight at `draft`.
  float magnitude() const;
  // Newton seconds per metre per point: `dampingRatio` of each point's critical damping.
  float dampCoeff() const;
  float finalSpeed() const;      // N: the force the water's drag balances at topSpeed
  float inertiaFactor() const;   // share of finalSpeed gained per physics step
  float turningFactor() const;   // N m of yaw per unit of steering
};

enum class FloatKind { Buoy, Crate };

struct FloatSpec {
  std::string name;                  // the objects' name stem ("Buoy")
  FloatKind kind = FloatKind::Crate; // a buoy rides the surface exactly, a crate floats by force
  Vec3 size{1, 1, 1};                // m
  Colour colour{0.55f, 0.38f, 0.2f};
  float mass = 60;                   // kg (crates)
  float draft = 0.4f;                // m in calm water (crates); a buoy's height over the water is -draft
  float dampingRatio = 0.4f;
  int count = 4;                     // how many the harbour holds
};

struct BoatTable {
  std::vector<BoatSpec> boats;
  std::vector<FloatSpec> floats;
};

// Reads {"boats": [...], "floats": [...]}; faults are recorded on the values (see engine/data).
BoatTable ReadBoatTable(const data::Value& root);
// One plain boat and no floats, for a build whose own data is broken.
BoatTable MinimalBoatTable();
const BoatSpec* FindBoat(const BoatTable& table, std::string_view name);

// The push per metre of depth and its damping for `points` points carrying `mass` at
// `draft` (both 0 for a draft or point count of 0: nothing to divide by).
float FloatMagnitude(float mass, int points, float draft);
float FloatDamping(float mass, int points, float magnitude, float ratio);

}  // namespace sky::game
