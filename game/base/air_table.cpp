/*
 * Fills an AirTable from parsed data, one reader per vehicle section, with the slider range read
 * in place. Each number is asked for with its own lower and upper limit, and the one rule that
 * spans two fields is checked last. The table is returned even after a fault, so a caller has to
 * look at the recorded faults before using it.
 */
#include "game/base/air_table.h"

namespace sky::game {

namespace {

// Every rate, force and height that a step divides by or scales with must stay clear of 0,
// so the ranges below start above it.
HelicopterSpec ReadHelicopter(const data::Value& h) {
  HelicopterSpec s;
  s.mass = h["mass"].Number(50, 50000);
  s.hullSize = h["hull_size"].Triple(0.5f, 30);
  s.drag = h["drag"].Number(0, 20);
  s.angularDrag = h["angular_drag"].Number(0, 50);
  s.engineForce = h["engine_force"].Number(0, 100);
  s.turnForce = h["turn_force"].Number(0.01f, 100);
  s.forwardForce = h["forward_force"].Number(0, 200);
  s.forwardTiltForce = h["forward_tilt_force"].Number(0, 60);
  s.turnTiltForce = h["turn_tilt_force"].Number(0, 60);
  s.effectiveHeight = h["effective_height"].Number(1, 10000);
  s.turnTiltForcePercent = h["turn_tilt_force_percent"].Number(0, 10);
  s.turnForcePercent = h["turn_force_percent"].Number(0, 10);
  s.xSpeed = h["x_speed"].Number(0, 10000);
  s.speedToMove = h["speed_to_move"].Number(0, 50);
  s.rotorSpeed = h["rotor_speed"].Number(0, 3000);
  return s;
}

FlyingCarSpec ReadFlyingCar(const data::Value& f) {
  FlyingCarSpec s;
  s.carClass = f["car_class"].Name();
  s.flyingMass = f["flying_mass"].Number(50, 50000);
  s.flyingDrag = f["flying_drag"].Number(0, 20);
  s.flyingAngularDrag = f["flying_angular_drag"].Number(0, 50);
  s.roadDrag = f["road_drag"].Number(0, 20);
  s.roadAngularDrag = f["road_angular_drag"].Number(0, 50);
  s.speedToMove = f["speed_to_move"].Number(0, 50);
  return s;
}

}  // namespace

AirTable ReadAirTable(const data::Value& root) {
  AirTable table;
  table.helicopter = ReadHelicopter(root["helicopter"]);
  table.flyingCar = ReadFlyingCar(root["flying_car"]);
  const data::Value& slider = root["fly_slider"];
  table.sliderMin = slider["min_height"].Number(-100, 1000);
  table.sliderMax = slider["max_height"].Number(-100, 2000);
  // The two ranges overlap, so 200 and 100 would each pass alone; equal heights fail too, as the
  // slider needs a span above 0.
  if (table.sliderMax <= table.sliderMin) slider["max_height"].Fail("must lie above min_height");
  return table;
}

// The empty braces keep the member initialisers in the header, so changing a default there changes
// this fallback as well.
AirTable MinimalAirTable() { return {}; }

}  // namespace sky::game
