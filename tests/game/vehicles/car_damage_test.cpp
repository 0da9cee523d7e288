// The player's car and its knocks: what a contact costs (a knock into a building or a car
// while the player drives, not a scrape, a slow touch or another driver's car), and a real
// crash into a wall at speed costing one knock however often its contact breaks and forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/collision.h"
#include "engine/time/time.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace sky::game::test {
namespace {

class CarDamageTest : public VehicleTest {};

TEST_F(CarDamageTest, OnlyAKnockIntoABuildingOrACarWhileThePlayerDrivesCostsTenHitPoints) {
  Road();
  struct Case {
    const char* what;
    VehicleStatus driver;
    const char* tag;
    Vec3 relativeVelocity;  // m/s; the contact normal is -z (a wall ahead)
    float lost;  // hit points
  };
  const Case cases[] = {
      {"head-on into a building", VehicleStatus::Player, "Building", {0, 0, -8}, 10},
      {"into a car", VehicleStatus::Player, "Vehicle", {1, 0, -4}, 10},
      {"a scrape along a front", VehicleStatus::Player, "Building", {12, 0, -0.5f}, 0},
      {"a touch at walking pace", VehicleStatus::Player, "Building", {0, 0, -2}, 0},
      {"a street lamp", VehicleStatus::Player, "lightProps", {0, 0, -8}, 0},
      {"the road", VehicleStatus::Player, "Untagged", {0, 0, -8}, 0},
      {"an AI car into a building", VehicleStatus::AI, "Building", {0, 0, -8}, 0},
  };
  float x = 0;
  for (const Case& c : cases) {
    VehicleControl& car = Car("Taxi", c.driver, {x += 10, 0, 0});
    GameObject& other = Make(std::string("other ") + c.what, {x, 1, 5});
    other.setTag(c.tag);
    Step();  // the car starts and finds its hit points
    const float hp = car.AIVScript->status->hp;
    Collision contact;
    contact.gameObject = &other;
    contact.transform = &other.transform();
    contact.relativeVelocity = c.relativeVelocity;
    contact.contacts.push_back({{x, 1, 2}, {0, 0, -1}});
    car.AIVScript->OnContactEnter(contact);
    EXPECT_FLOAT_EQ(hp - car.AIVScript->status->hp, c.lost) << c.what;
    // The same crash's contact forming again a few steps later is still the same knock.
    Step(5);
    car.AIVScript->OnContactEnter(contact);
    EXPECT_FLOAT_EQ(hp - car.AIVScript->status->hp, c.lost) << c.what << ", again at once";
  }
}

TEST_F(CarDamageTest, ACrashIntoAWallCostsOneKnockAndTenKnocksWreckTheCar) {
  Road();
  GameObject& wall = Ground({20, 6, 1}, {0, 3, 30}, "wall");
  wall.setTag("Building");
  VehicleControl& car = Car("SmallCar", VehicleStatus::Player);
  AIVehicle& ai = *car.AIVScript;
  Step();
  const float hp = ai.status->hp;
  // Full throttle at the wall, then two seconds more against it and rebounding off it.
  Input::SetKey(KeyCode::W, true);
  float fastest = 0;
  for (int i = 0; i < 10 * 60 && ai.status->hp == hp; ++i) {
    Input::BeginFrame(Time::kPhysicsStep);
    Step();
    fastest = std::max(fastest, car.speed);
  }
  ASSERT_GT(fastest, 20) << "under way into the wall";
  for (int i = 0; i < 2 * 60; ++i) {
    Input::BeginFrame(Time::kPhysicsStep);
    Step();
  }
  Input::SetKey(KeyCode::W, false);
  EXPECT_FLOAT_EQ(hp - ai.status->hp, AIVehicle::kKnockDamage) << "one crash, one knock";

  // Knock after knock the car is a wreck, with the game over.
  const Ref<GameObject> root = &car.gameObject();
  int knocks = 1;
  for (; knocks < 20 && root; ++knocks) {
    Collision contact;
    contact.gameObject = &wall;
    contact.transform = &wall.transform();
    contact.relativeVelocity = {0, 0, -6};
    contact.contacts.push_back({car.transform().position(), {0, 0, -1}});
    ai.OnContactEnter(contact);
    Seconds(AIVehicle::kKnockInterval + 0.1f);
  }
  EXPECT_FALSE(root) << "destroyed at 0 hit points";
  EXPECT_EQ(knocks, static_cast<int>(std::ceil(hp / AIVehicle::kKnockDamage)));
  EXPECT_TRUE(GlobalConstant::isGameOver);
}

}  // namespace
}  // namespace sky::game::test
