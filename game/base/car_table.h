// The city's car classes: how each is built (body size, wheels, colour) and how it drives
// (mass, gears, torque, engine speeds, springs, grip, speed limits), by class name. Read
// from the data file cars.json (docs/content.md gives every field and its unit). Plain
// data, any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/data_value.h"
#include "engine/math/colour.h"
#include "engine/math/vec.h"

namespace sky::game {

enum class CarRoofKind { Plain, TaxiSign, PoliceBar };

struct CarSpec {
  std::string name;                    // class name ("SmallCar"), the car objects' name stem
  float mass = 1200;                   // kg of the whole car
  float hp = 100;                      // hit points when new
  Vec3 bodySize{1.8f, 1.4f, 4.2f};     // m: width, height (ground to roof), length
  Colour colour{0.8f, 0.1f, 0.1f};     // paint
  float cabinShare = 0.55f;            // share of the length the cabin takes
  CarRoofKind roof = CarRoofKind::Plain;  // what the roof carries
  float wheelRadius = 0.34f;           // m
  float wheelWeight = 20;              // kg per wheel
  float suspensionDistance = 0.2f;     // m of travel
  float wheelBase = 2.6f;              // m between the axles
  float track = 1.55f;                 // m between the left and right wheels
  bool frontWheelDrive = false;
  bool backWheelDrive = true;
  float springs = 30000;               // N/m per wheel
  float dampers = 3000;                // N s/m per wheel
  float carPower = 25;                 // engine torque factor (N m per unit of gear ratio)
  float brakePower = 2500;             // N m of brake torque per wheel
  Vec3 shiftCentre{0, -0.3f, 0};       // m: the centre of mass from the car's origin
  float maxSteerAngle = 30;            // degrees at the front wheels, standing
  float idleRPM = 500;                 // engine revolutions per minute
  float shiftUpRPM = 1600;
  float shiftDownRPM = 800;
  float stiffness = 1;                 // grip factor of the tyres
  float forwardGrip = 4000;            // N, a tyre's peak grip along its roll
  float sidewaysGrip = 4000;           // N, its peak grip sideways at display speed 50
  bool automaticGear = true;
  std::vector<float> gears{-3.0f, 3.2f, 2.2f, 1.6f, 1.2f, 1.0f};  // ratios; [0] is reverse (< 0)
  float limitForwardSpeed = 120;       // display speed (m/s x 2.7) the engine stops pushing at
  float limitBackwardSpeed = 30;       // the same, backwards
  // Display speed a full throttle from standing reaches within six seconds on a level
  // road: what a test drive checks the class against.
  float speedAfterSixSeconds = 60;
};

using CarTable = std::vector<CarSpec>;

// Reads {"cars": [...]}; faults are recorded on the values (see engine/data).
CarTable ReadCarTable(const data::Value& root);
// One plain car, for a build whose own data is broken.
CarTable MinimalCarTable();
// The class named `name`, or null.
const CarSpec* FindCar(const CarTable& table, std::string_view name);

}  // namespace sky::game
