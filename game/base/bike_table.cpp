/*
 * Turns the parsed bike list into a table and finds a class in it by name. ReadBikeTable passes
 * each entry to ReadBike, which reads every field with its allowed range and then checks the rules
 * that tie fields together. A broken rule is recorded with Fail on the value at fault and reading
 * carries on, so one pass can report several faults.
 */
#include "game/base/bike_table.h"

namespace sky::game {

namespace {

BikeSpec ReadBike(const data::Value& b) {
  BikeSpec bike;
  bike.name = b["name"].Name();
  bike.mass = b["mass"].Number(30, 2000);
  bike.hp = b["hp"].Number(1, 10000);
  bike.colour = b["colour"].Rgb();
  bike.wheelRadius = b["wheel_radius"].Number(0.15, 0.8);
  bike.wheelWeight = b["wheel_weight"].Number(1, 100);
  bike.suspensionDistance = b["suspension_distance"].Number(0.02, 0.6);
  bike.wheelBase = b["wheel_base"].Number(0.8, 3);
  bike.springs = b["springs"].Number(100, 1e7);
  bike.dampers = b["dampers"].Number(0, 1e6);
  bike.bikePower = b["bike_power"].Number(1, 1000);
  bike.shiftPower = b["shift_power"].Number(1, 2000);
  bike.brakePower = b["brake_power"].Number(10, 1e5);
  bike.shiftCentre = b["centre_of_mass"].Triple(-3, 3);
  // The steer angle divides the speed when the steering narrows with speed: never 0.
  bike.maxSteerAngle = b["max_steer_angle"].Number(5, 60);
  bike.maxTurn = b["max_turn"].Number(0, 3);
  bike.maxWheelie = b["max_wheelie"].Number(0, 60);
  bike.speedWheelie = b["speed_wheelie"].Number(0, 360);
  bike.slipBrake = b["slip_brake"].Number(0.1, 50);
  bike.idleRPM = b["idle_rpm"].Number(100, 3000);
  bike.shiftDownRPM = b["shift_down_rpm"].Number(100, 10000);
  bike.shiftUpRPM = b["shift_up_rpm"].Number(200, 10000);
  if (bike.shiftUpRPM <= bike.idleRPM) b["shift_up_rpm"].Fail("must lie above idle_rpm");
  if (bike.shiftDownRPM >= bike.shiftUpRPM) b["shift_down_rpm"].Fail("must lie below shift_up_rpm");
  bike.stiffness = b["stiffness"].Number(0.01, 10);
  bike.automaticGear = b["automatic_gear"].FlagOr(true);
  // The spec starts out with six default ratios; without this the ratios read below would be
  // appended behind them.
  bike.gears.clear();
  const std::vector<data::Value> gears = b["gears"].List(2, 12);
  for (const data::Value& g : gears) bike.gears.push_back(g.Number(-20, 20));
  // An empty list has no first ratio to test, hence the guard. Both lists have the same length, so
  // one index serves the ratio and the value blamed for it.
  if (!gears.empty() && bike.gears[0] >= 0) gears[0].Fail("the reverse ratio must be below 0");
  for (size_t i = 1; i < gears.size(); ++i)
    if (bike.gears[i] <= 0) gears[i].Fail("a forward ratio must be above 0");
  bike.limitForwardSpeed = b["limit_forward_speed"].Number(5, 500);
  bike.limitBackwardSpeed = b["limit_backward_speed"].Number(1, 200);
  return bike;
}

}  // namespace

BikeTable ReadBikeTable(const data::Value& root) {
  BikeTable table;
  const std::vector<data::Value> bikes = root["bikes"].List(1);
  for (const data::Value& b : bikes) table.push_back(ReadBike(b));
  // Compares each bike with those before it, so the fault lands on the later of two equal names.
  for (size_t i = 0; i < table.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (table[i].name == table[j].name) bikes[i]["name"].Fail("names a class twice");
  return table;
}

BikeTable MinimalBikeTable() {
  BikeSpec bike;
  bike.name = "StreetBike";
  return {bike};
}

// The result points into `table`, so it dangles once the table is destroyed or its vector
// reallocates.
const BikeSpec* FindBike(const BikeTable& table, std::string_view name) {
  for (const BikeSpec& b : table)
    if (b.name == name) return &b;
  return nullptr;
}

}  // namespace sky::game
