/*
 * Builds the table of car classes from parsed data and searches it by name. ReadCar fills one spec
 * field by field, starting from the defaults in CarSpec, and then checks engine speeds and gear
 * ratios against each other. ReadCarTable compares names only after all cars are read. Faults are
 * recorded on the values rather than stopping the read, so the table is returned even when some
 * were found.
 */
#include "game/base/car_table.h"

namespace sky::game {

namespace {

CarSpec ReadCar(const data::Value& c) {
  CarSpec car;
  car.name = c["name"].Name();
  car.mass = c["mass"].Number(100, 20000);
  car.hp = c["hp"].Number(1, 10000);
  car.bodySize = c["body_size"].Triple(0.5f, 20);
  car.colour = c["colour"].Rgb();
  car.cabinShare = c["cabin_share"].NumberOr(0.3f, 0.95f, 0.55f);
  // The cast relies on the words standing in the same order as the CarRoofKind enumerators, so
  // change both together. A car without the key keeps the plain roof.
  if (c.has("roof")) car.roof = static_cast<CarRoofKind>(c["roof"].Choice({"plain", "taxi_sign", "police_bar"}));
  car.wheelRadius = c["wheel_radius"].Number(0.1, 1.5);
  car.wheelWeight = c["wheel_weight"].Number(1, 500);
  car.suspensionDistance = c["suspension_distance"].Number(0.02, 1);
  car.wheelBase = c["wheel_base"].Number(1, 10);
  car.track = c["track"].Number(0.5, 4);
  const int drive = c["drive"].Choice({"front", "rear", "all"});  // which axle the engine turns
  // The choice is 0 for front, 1 for rear and 2 for all, so "all" passes both tests and drives
  // both axles.
  car.frontWheelDrive = drive != 1;
  car.backWheelDrive = drive != 0;
  car.springs = c["springs"].Number(100, 1e7);
  car.dampers = c["dampers"].Number(0, 1e6);
  car.carPower = c["car_power"].Number(1, 1000);
  car.brakePower = c["brake_power"].Number(10, 1e5);
  car.shiftCentre = c["centre_of_mass"].Triple(-5, 5);
  car.maxSteerAngle = c["max_steer_angle"].Number(5, 60);
  car.idleRPM = c["idle_rpm"].Number(100, 3000);
  car.shiftDownRPM = c["shift_down_rpm"].Number(100, 10000);
  car.shiftUpRPM = c["shift_up_rpm"].Number(200, 10000);
  // Equal speeds fail too: idling at 800 needs a shift-up speed above 800.
  if (car.shiftUpRPM <= car.idleRPM) c["shift_up_rpm"].Fail("must lie above idle_rpm");
  if (car.shiftDownRPM >= car.shiftUpRPM) c["shift_down_rpm"].Fail("must lie below shift_up_rpm");
  car.stiffness = c["stiffness"].Number(0.01, 100);
  car.forwardGrip = c["forward_grip"].Number(11, 50000);
  car.sidewaysGrip = c["sideways_grip"].Number(11, 50000);
  car.automaticGear = c["automatic_gear"].FlagOr(true);
  // Drops the default ratios so that index 0 is the reverse gear from the data.
  car.gears.clear();
  const std::vector<data::Value> gears = c["gears"].List(2, 12);
  for (const data::Value& g : gears) car.gears.push_back(g.Number(-20, 20));
  if (!gears.empty() && car.gears[0] >= 0) gears[0].Fail("the reverse ratio must be below 0");
  // Starts at 1 to skip reverse. A ratio of 0 is refused as well, so -3, 3.2, 0 is faulted at its
  // third entry.
  for (size_t i = 1; i < gears.size(); ++i)
    if (car.gears[i] <= 0) gears[i].Fail("a forward ratio must be above 0");
  car.limitForwardSpeed = c["limit_forward_speed"].Number(5, 500);
  car.limitBackwardSpeed = c["limit_backward_speed"].Number(1, 200);
  car.speedAfterSixSeconds = c["speed_after_6s"].Number(1, 500);
  return car;
}

}  // namespace

CarTable ReadCarTable(const data::Value& root) {
  CarTable table;
  const std::vector<data::Value> cars = root["cars"].List(1);
  for (const data::Value& c : cars) table.push_back(ReadCar(c));
  // `cars` and `table` run in the same order, which lets the index of a repeated name pick the
  // value to blame.
  for (size_t i = 0; i < table.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (table[i].name == table[j].name) cars[i]["name"].Fail("names a class twice");
  return table;
}

// Only the name has to be set, as every other field has a usable default.
CarTable MinimalCarTable() {
  CarSpec car;
  car.name = "SmallCar";
  return {car};
}

const CarSpec* FindCar(const CarTable& table, std::string_view name) {
  for (const CarSpec& c : table)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace sky::game
