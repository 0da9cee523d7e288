// The flying car's bundle on a street: the switch into flying mode and back (body, drive
// controller, helicopter controller, crash rule armed 5 s in), an ordinary car that
// ignores the toggle, a car left in the air by its driver, rings counted once by the
// player's car only, the crash into a building in the air that ends the play once, and
// the NPC driver pulled out exactly once.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/scene/transform.h"
#include "game/base/status_in_game.h"
#include "game/vehicles/car_components.h"
#include "game/vehicles/explosions.h"
#include "game/vehicles/fly_crash.h"
#include "game/vehicles/vehicle_control.h"
#include "tests/game/vehicles/air_fixture.h"

namespace sky::game::test {
namespace {

class FlyingCarTest : public AirTest {
 protected:
  // A flying car on the street with the player at the wheel.
  CarComponents& Driven() {
    Street();
    CarComponents& car = FlyingCar();
    Step(5);
    Seat(car.gameObject(), true);
    return car;
  }
  void Fly(bool on) { GameControl::FlyinControlOn = on; }
  Rigidbody& Body(const CarComponents& car) { return *car.gameObject().GetComponent<Rigidbody>(); }
  GameObject& Ring(const std::string& name, Vec3 at) { return content::BuildRing(*scene, name, at, 0); }
};

TEST_F(FlyingCarTest, TheToggleSwitchesTheDrivenCarIntoFlyingModeAndBack) {
  CarComponents& car = Driven();
  const float roadMass = Body(car).mass();
  Fly(true);
  GlobalConstant::isPowerShifting = true;
  Step(1);
  EXPECT_TRUE(car.isCarFlying);
  EXPECT_FALSE(car.carControl->enabled());
  EXPECT_TRUE(car.heliController->enabled());
  EXPECT_TRUE(car.wingsObj->activeSelf());
  EXPECT_TRUE(car.vehicleGuns->activeSelf());
  EXPECT_EQ(Body(car).mass(), 1000.0f);
  EXPECT_EQ(Body(car).drag(), 1.0f);
  EXPECT_EQ(Body(car).angularDrag(), 4.0f);
  EXPECT_FALSE(Body(car).interpolate());
  EXPECT_FALSE(GlobalConstant::isPowerShifting);
  EXPECT_FALSE(car.explosionControll->enabled());
  Seconds(5.1f);
  EXPECT_TRUE(car.explosionControll->enabled()) << "the crash rule arms 5 s into the flight";

  Fly(false);
  Step(1);
  EXPECT_FALSE(car.isCarFlying);
  EXPECT_TRUE(car.carControl->enabled());
  EXPECT_FALSE(car.heliController->enabled());
  EXPECT_FALSE(car.explosionControll->enabled());
  EXPECT_FALSE(car.vehicleGuns->activeSelf());
  EXPECT_EQ(car.heliController->EngineForce(), 0.0f);
  EXPECT_EQ(Body(car).mass(), roadMass) << "back on the road on its class's own mass";
  EXPECT_TRUE(Body(car).interpolate());
}

TEST_F(FlyingCarTest, ToggledBackWithinFiveSecondsTheCrashRuleStaysOff) {
  CarComponents& car = Driven();
  Fly(true);
  Seconds(2);
  Fly(false);
  Seconds(4);
  EXPECT_FALSE(car.explosionControll->enabled());
}

TEST_F(FlyingCarTest, AnOrdinaryCarIgnoresTheToggleAndKeepsItsDriveController) {
  Street();
  VehicleControl& plain = Car("SportsCar", VehicleStatus::Player, {0, kStreet, 0});
  Step(2);
  Fly(true);
  Seconds(1);
  const auto* parts = plain.gameObject().GetComponent<CarComponents>();
  EXPECT_FALSE(parts->isCarFlying);
  EXPECT_TRUE(plain.enabled());
}

TEST_F(FlyingCarTest, ACarLeftInFlyingModeDoesNotFlyOffAndFliesAgainWithItsDriver) {
  CarComponents& car = Driven();
  Fly(true);
  GlobalConstant::flySliderValue = kStreet + 20;
  Seconds(6);
  ASSERT_GT(Height(car), kStreet + 8);
  Seat(car.gameObject(), false);  // the player gets out, the toggle still set
  Seconds(1);
  EXPECT_TRUE(car.isCarFlying);
  EXPECT_FALSE(car.heliController->enabled()) << "the controller goes off with the driver";
  Seconds(8);
  EXPECT_LT(Height(car), kStreet + 1.5f) << "it comes down instead of flying away";
  Seat(car.gameObject(), true);
  Step(2);
  EXPECT_TRUE(car.heliController->enabled());
}

TEST_F(FlyingCarTest, ARingCountsOnceForThePlayersCarAndNotForAnyOther) {
  Street();
  CarComponents& mine = FlyingCar("FlyingCar_1", {0, kStreet, 0});
  CarComponents& other = FlyingCar("FlyingCar_2", {20, kStreet, 0});
  Step(5);
  Seat(mine.gameObject(), true);
  other.gameObject().GetComponent<AIVehicle>()->vehicleStatus = VehicleStatus::AI;
  // Each car drives through a ring laid over it (both of its shapes pass, hull and cabin).
  Ref<GameObject> ringA = &Ring("RingA", {0, kStreet + 1, 6});
  Ref<GameObject> ringB = &Ring("RingB", {20, kStreet + 1, 6});
  for (CarComponents* car : {&mine, &other}) car->transform().setPosition(car->transform().position() + Vec3{0, 0, 6});
  Step(3);
  EXPECT_EQ(GlobalConstant::totalKill, 1);
  EXPECT_FALSE(ringA) << "the player's ring is gone at once";
  EXPECT_TRUE(ringB) << "another car's ring stays";
  Step(10);
  EXPECT_EQ(GlobalConstant::totalKill, 1);
}

TEST_F(FlyingCarTest, StrikingABuildingInTheAirDestroysTheCarAndEndsThePlayOnce) {
  CarComponents& car = Driven();
  Ref<GameObject> root = &car.gameObject();
  auto* hp = car.gameObject().GetComponent<StatusInGame>();
  // In road mode a wall is only a wall.
  GameObject& wall = Make("Wall", {0, kStreet + 10, 14});
  AddBox(wall, {30, 20, 1});
  wall.setTag("Building");
  car.transform().setPosition({0, kStreet + 0.3f, 11});
  Seconds(1.5f);
  EXPECT_EQ(hp->hp, 100.0f);
  EXPECT_FALSE(GlobalConstant::isGameOver);

  // In the air, 5 s after take-off, the next strike.
  car.transform().SetPositionAndRotation({0, kStreet + 0.3f, -20}, Quat::identity());
  Body(car).setVelocity({});
  Fly(true);
  GlobalConstant::flySliderValue = kStreet + 8;
  Seconds(5.2f);
  ASSERT_TRUE(car.explosionControll->enabled());
  int explosions = 0, overs = 0;
  bool wasOver = false;
  for (int i = 0; i < 400; ++i) {
    Step();
    explosions = std::max(explosions, static_cast<int>(scene->FindObjectsOfType<ExplosionForce>().size()));
    overs += GlobalConstant::isGameOver && !wasOver;
    wasOver = GlobalConstant::isGameOver;
  }
  EXPECT_FALSE(root) << "the car is destroyed";
  EXPECT_TRUE(GlobalConstant::isGameOver);
  EXPECT_EQ(overs, 1);
  EXPECT_EQ(explosions, 1) << "one explosion";
}

TEST_F(FlyingCarTest, TheNpcDriverIsPulledOutBesideTheDoorOnceAndRemovedTenSecondsLater) {
  CarComponents& car = Driven();
  GameObject& driver = Make("Driver", {}, &car.transform());
  auto& body = driver.AddComponent<Rigidbody>();
  body.setIsKinematic(true);
  AddBox(driver, {0.4f, 1.6f, 0.3f}).setEnabled(false);
  car.driver = &driver;
  Ref<GameObject> npc = &driver;
  Step(2);
  EXPECT_NEAR((driver.transform().position() - car.sitPoint->transform().position()).magnitude(), 0, 1e-3f);
  car.driving = false;  // the player opens the door
  Step(1);
  const Vec3 handle = car.handleTrigger->transform().position();
  EXPECT_FALSE(car.driver);
  EXPECT_EQ(driver.transform().parent(), nullptr);
  EXPECT_FALSE(body.isKinematic());
  EXPECT_NEAR(driver.transform().position().x, handle.x - 1.2f, 0.3f);
  Seconds(9.5f);
  EXPECT_TRUE(npc);
  Seconds(1);
  EXPECT_FALSE(npc);
}

}  // namespace
}  // namespace sky::game::test
