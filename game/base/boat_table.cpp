/*
 * Reads boats and floating objects from data and works out the forces that make them float and
 * drive as specified. The reader keeps the designer's figures as they are; the BoatSpec methods
 * derive newtons and shares from them on each call, so changing a field changes the results at
 * once. FloatMagnitude feeds FloatDamping, because the damping depends on the stiffness of the
 * push.
 */
#include "game/base/boat_table.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace sky::game {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kStep = 0.02f;  // s, the physics step the inertia share is per

BoatSpec ReadBoat(const data::Value& b) {
  BoatSpec boat;
  boat.name = b["name"].Name();
  boat.mass = b["mass"].Number(10, 50000);
  boat.hullSize = b["hull_size"].Triple(0.3f, 30);
  boat.colour = b["colour"].Rgb();
  boat.slicesX = b["slices_x"].IntegerOr(2, 8, boat.slicesX);
  boat.slicesZ = b["slices_z"].IntegerOr(2, 8, boat.slicesZ);
  boat.draft = b["draft"].Number(0.05f, 5);
  if (boat.draft >= boat.hullSize.y) b["draft"].Fail("must lie below the hull's depth");
  boat.dampingRatio = b["damping_ratio"].Number(0, 4);
  boat.interpolation = b["interpolation"].IntegerOr(0, 16, boat.interpolation);
  boat.centreOfMass = b["centre_of_mass"].Number(-10, 10);
  boat.drag = b["drag"].Number(0.05f, 20);
  boat.angularDrag = b["angular_drag"].Number(0.05f, 20);
  boat.topSpeed = b["top_speed"].Number(0.5f, 60);
  // The shortest time accepted is one physics step, at which inertiaFactor is exactly 1.
  boat.secondsToFull = b["seconds_to_full"].Number(kStep, 120);
  boat.turnRate = b["turn_rate"].Number(1, 360);
  boat.pitchTorque = b["pitch_torque"].Number(0, 1e6f);
  boat.rollTorque = b["roll_torque"].Number(0, 1e6f);
  boat.sinkForce = b["sink_force"].NumberOr(0, 1e6f, boat.sinkForce);
  return boat;
}

FloatSpec ReadFloat(const data::Value& f) {
  FloatSpec out;
  out.name = f["name"].Name();
  out.kind = f["kind"].Choice({"buoy", "crate"}) == 0 ? FloatKind::Buoy : FloatKind::Crate;
  out.size = f["size"].Triple(0.1f, 10);
  out.colour = f["colour"].Rgb();
  out.mass = f["mass"].NumberOr(1, 10000, out.mass);
  // The wide range is for buoys, where -0.5 means half a metre above the water; crates get the
  // narrower check below.
  out.draft = f["draft"].Number(-5, 5);
  if (out.kind == FloatKind::Crate && (out.draft < 0.02f || out.draft >= out.size.y))
    f["draft"].Fail("a crate's draft must lie between 0.02 m and its height");
  out.dampingRatio = f["damping_ratio"].NumberOr(0, 4, out.dampingRatio);
  out.count = f["count"].Integer(0, 64);
  return out;
}

}  // namespace

// In calm water points * draft * magnitude equals the weight. With the default boat, 600 * 9.81 /
// (12 * 0.35) is about 1401 N per metre. The negated test also turns away a NaN draft.
float FloatMagnitude(float mass, int points, float draft) {
  if (points <= 0 || !(draft > 0)) return 0;
  return mass * kGravity / (static_cast<float>(points) * draft);
}

// Critical damping is 2 * sqrt(k * m), with each point carrying an equal share of the mass. For
// the default boat that is 0.5 * 2 * sqrt(1401 * 50), about 265.
float FloatDamping(float mass, int points, float magnitude, float ratio) {
  if (points <= 0 || !(magnitude > 0)) return 0;
  return ratio * 2 * std::sqrt(magnitude * mass / static_cast<float>(points));
}

float BoatSpec::magnitude() const { return FloatMagnitude(mass, points(), draft); }

float BoatSpec::dampCoeff() const { return FloatDamping(mass, points(), magnitude(), dampingRatio); }

float BoatSpec::finalSpeed() const { return mass * drag * topSpeed; }

// A default of 3 s gives 0.02 / 3, so the full force takes 150 steps; the cap keeps one step from
// adding more than all of it.
float BoatSpec::inertiaFactor() const { return secondsToFull > 0 ? std::min(1.0f, kStep / secondsToFull) : 1.0f; }

float BoatSpec::turningFactor() const {
  // The yaw torque that the water's turning drag balances at turnRate.
  const float inertia = mass * (hullSize.x * hullSize.x + hullSize.z * hullSize.z) / 12;
  // The inertia is that of a solid box about its vertical axis, 1754.5 for the default hull. Times
  // 1.5 and 35 degrees in radians, that makes about 1608 N m.
  return inertia * angularDrag * turnRate * kDeg2Rad;
}

BoatTable ReadBoatTable(const data::Value& root) {
  BoatTable table;
  const std::vector<data::Value> boats = root["boats"].List(1);
  for (const data::Value& b : boats) table.boats.push_back(ReadBoat(b));
  for (size_t i = 0; i < table.boats.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (table.boats[i].name == table.boats[j].name) boats[i]["name"].Fail("names a boat twice");
  // The floats are optional: without the key the list stays empty and no fault is recorded here.
  if (root.has("floats"))
    for (const data::Value& f : root["floats"].List()) table.floats.push_back(ReadFloat(f));
  return table;
}

BoatTable MinimalBoatTable() {
  BoatTable table;
  BoatSpec boat;
  boat.name = "Speedboat";
  table.boats.push_back(boat);
  return table;
}

const BoatSpec* FindBoat(const BoatTable& table, std::string_view name) {
  for (const BoatSpec& b : table.boats)
    if (b.name == name) return &b;
  return nullptr;
}

}  // namespace sky::game
