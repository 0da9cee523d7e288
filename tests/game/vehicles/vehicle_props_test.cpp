// The small things round the city's vehicles: which parked cars may be entered, the garage
// shutter that opens for a vehicle and shuts again for good, the pool that puts only the
// player's car in the water, props that fall when struck, the sign that goes once its
// vehicle is the player's, the blast that pushes and leaves, and the target destroyed once.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/prefs/preference_store.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "game/base/data.h"
#include "game/vehicles/car_activation_controller.h"
#include "game/vehicles/explosions.h"
#include "game/vehicles/vehicle_world_props.h"
#include "tests/game/vehicles/air_fixture.h"

namespace sky::game::test {
namespace {

// Each case builds a few objects by hand, steps the physics clock and reads the components' state
// back; most changes show only after a step. Vehicles are placed by setting their position and
// stepping, so a trigger sees them arrive or leave. Ref handles serve as life signs: they test
// false once their object is destroyed. Purchases and modes are set as globals before the
// component that reads them takes its first step, and the preference store is emptied on both
// sides of a test so nothing kept there reaches the next one.
class VehiclePropsTest : public AirTest {
 protected:
  VehiclePropsTest() { PreferenceStore::Instance().DeleteAll(); }
  ~VehiclePropsTest() override { PreferenceStore::Instance().DeleteAll(); }

  std::vector<Ref<GameObject>> Objects(const std::string& stem, int count) {
    std::vector<Ref<GameObject>> out;
    for (int k = 0; k < count; ++k) out.push_back(&Make(stem + std::to_string(k)));
    return out;
  }
  // Reads each object's own active flag, whatever its parents' state; every entry must still be
  // alive, since it is dereferenced unchecked.
  static std::vector<bool> Shown(const std::vector<Ref<GameObject>>& list) {
    std::vector<bool> out;
    for (const auto& o : list) out.push_back(o->activeSelf());
    return out;
  }
};

TEST_F(VehiclePropsTest, OnlyBoughtCarsOpenTheirHandlesAndEveryCarOpensInTheDrivingMode) {
  Data::Instance().SetPurchasedCarList({0, 2});
  // The false pass runs first and leaves cars 0, 1 and 2 bought, so in the driving pass handle 3
  // is the one that opens without a purchase.
  for (bool driving : {false, true}) {
    GlobalConstant::isDrivingMode = driving;
    GameObject& holder = Make("Activation");
    auto& activation = holder.AddComponent<CarActivationController>();
    activation.triggerHandler = Objects("Handle", 4);
    activation.stand = Objects("Stand", 4);
    activation.ParticleBuy = Objects("ForSale", 3);  // one short: read as far as it goes
    Step(1);
    if (driving) {
      EXPECT_EQ(Shown(activation.triggerHandler), (std::vector<bool>{true, true, true, true}));
      EXPECT_EQ(Shown(activation.stand), (std::vector<bool>{false, false, false, false}));
    } else {
      EXPECT_EQ(Shown(activation.triggerHandler), (std::vector<bool>{true, false, true, false}));
      EXPECT_EQ(Shown(activation.stand), (std::vector<bool>{false, true, false, true}));
      EXPECT_EQ(Shown(activation.ParticleBuy), (std::vector<bool>{false, true, false}));
      // Car 1 is bought: its handle opens and its for-sale effect goes, its stand stays.
      Data::Instance().SetPurchasedCarList({0, 1, 2});
      // Called directly, it reads the changed purchase list at once, without waiting for a step.
      activation.ShowBuyPoint();
      EXPECT_EQ(Shown(activation.triggerHandler), (std::vector<bool>{true, true, true, false}));
      EXPECT_EQ(Shown(activation.ParticleBuy), (std::vector<bool>{false, false, false}));
      EXPECT_TRUE(activation.stand[1]->activeSelf());
    }
    scene->Destroy(holder);
    Step(1);
  }
}

TEST_F(VehiclePropsTest, TheShutterRollsUpForAVehicleAndShutsForGoodOnceItLeaves) {
  Street();
  GameObject& garage = Make("GarageTrigger", {0, kStreet + 1.5f, 0});
  // The box reaches 3 m either way along z, so the car starts inside it at z = 0 and is well clear
  // at z = 30.
  AddBox(garage, {6, 3, 6}, true);
  GameObject& panel = Make("Shutter", {0, kStreet + 2, 4});
  auto& shutter = garage.AddComponent<ShutterController>();
  shutter.shutter = &panel;
  shutter.speed = 1;
  VehicleControl& car = Car("SmallCar", VehicleStatus::EmptyOn, {0, kStreet, 0});
  Seconds(2);
  EXPECT_NEAR(shutter.Roll(), 90, 0.5f) << "up while the car stands under it";
  car.transform().setPosition({0, kStreet, 30});  // it drives off
  Seconds(1);
  EXPECT_TRUE(shutter.isClose);
  EXPECT_LT(shutter.Roll(), 90);
  Seconds(10);
  // isClose means closing is under way, not that the shutter is down: it is true a second after
  // the car leaves and false again once Roll is back at 0.
  EXPECT_FALSE(shutter.isClose) << "the closing rule ends";
  EXPECT_NEAR(shutter.Roll(), 0, 1e-3f);
}

TEST_F(VehiclePropsTest, APoolPutsOnlyThePlayersCarInTheWater) {
  Street();
  GameObject& pool = Make("Pool0", {0, kStreet, 0});
  AddBox(pool, {10, 4, 10}, true);
  pool.AddComponent<Pool>();
  VehicleControl& ai = Car("SmallCar", VehicleStatus::AI, {0, kStreet + 0.5f, 40});
  Step(2);
  ai.transform().setPosition({0, kStreet + 0.5f, 0});
  Step(3);
  EXPECT_FALSE(GlobalConstant::isCarInWater);
  // The car is taken out of the water before its status changes, so the next move is a fresh entry
  // and only the status differs between the two.
  ai.transform().setPosition({0, kStreet + 0.5f, 40});
  Step(3);
  ai.gameObject().GetComponent<AIVehicle>()->vehicleStatus = VehicleStatus::Player;
  ai.transform().setPosition({0, kStreet + 0.5f, 0});
  Step(3);
  EXPECT_TRUE(GlobalConstant::isCarInWater);
}

TEST_F(VehiclePropsTest, APropFallsWhenAVehicleStrikesItAndASignGoesWhenItsVehicleIsThePlayers) {
  Street();
  GameObject& bin = Make("Bin", {0, kStreet + 0.5f, 3.5f});
  AddBox(bin, {0.6f, 1, 0.6f});
  auto& body = bin.AddComponent<Rigidbody>();
  // Kinematic, the bin holds its place until struck; the blow must turn this off and gravity on
  // for it to fall.
  body.setIsKinematic(true);
  bin.AddComponent<PropsFallControl>();
  VehicleControl& car = Car("SmallCar", VehicleStatus::EmptyOn, {0, kStreet, 0});
  GameObject& sign = Make("Sign");
  // The sign knows its vehicle by this field alone; it is not a child of the car.
  sign.AddComponent<SignIndication>().aiVehicel = car.gameObject().GetComponent<AIVehicle>();
  Ref<GameObject> marker = &sign;
  Step(5);
  EXPECT_TRUE(body.isKinematic());
  EXPECT_TRUE(marker);
  car.gameObject().GetComponent<Rigidbody>()->setVelocity({0, 0, 8});
  Seconds(1);
  EXPECT_FALSE(body.isKinematic());
  EXPECT_TRUE(body.useGravity());
  // The blow leaves the sign standing, so its later removal can only come from the change of
  // status.
  EXPECT_TRUE(marker);
  car.gameObject().GetComponent<AIVehicle>()->vehicleStatus = VehicleStatus::Player;
  Step(2);
  EXPECT_FALSE(marker);
}

TEST_F(VehiclePropsTest, ABlastPushesTheBodiesNearItOnceAndLeavesAfterThreeSeconds) {
  Rigidbody& near = Ball("Near", {2, 0, 0});
  // Without gravity any speed comes from the blast, so the far ball, 20 m off against a radius of
  // 5, can be held to exactly zero.
  near.setUseGravity(false);
  Rigidbody& far = Ball("Far", {20, 0, 0});
  far.setUseGravity(false);
  static const Template* blast = templates::Register("TestBlast", [](GameObject& o) {
    auto& push = o.AddComponent<ExplosionForce>();
    push.radius = 5;
    push.power = 500;
  });
  Ref<GameObject> made = &scene->Spawn(*blast, {}, Quat::identity());
  Step(2);
  EXPECT_GT(near.velocity().x, 0.1f);
  EXPECT_EQ(far.velocity().magnitude(), 0.0f);
  // With steps of 0.02 s, 2 + 140 steps make 2.84 s and the blast is still there; 15 more make
  // 3.14 s and it is gone.
  Seconds(2.8f);
  EXPECT_TRUE(made);
  Seconds(0.3f);
  EXPECT_FALSE(made);
}

TEST_F(VehiclePropsTest, ATargetBelowZeroHitPointsMakesItsEffectOnceEvenWithoutAParentToRemove) {
  // Static, so the template's function can count without capturing; the template is registered
  // once, and the count is set back to 0 for a repeated run.
  static int effects = 0;
  static const Template* effect = templates::Register("TestDebris", [](GameObject&) { ++effects; });
  effects = 0;
  GameObject& target = Make("Target");
  auto& damage = target.AddComponent<MissilDamge>();
  damage.DamageParticle = effect;
  GameObject& elsewhere = Make("Elsewhere");  // a "parent" that is not this object's
  damage.parent = &elsewhere;
  Ref<GameObject> other = &elsewhere;
  SendMessage(target, "ApplyDamage", 60);
  Step(3);
  EXPECT_EQ(effects, 0);
  // The first 60 is survived and the second, 120 in all, is not; ten steps follow so that a
  // repeated effect would show in the count.
  SendMessage(target, "ApplyDamage", 60);
  Step(10);
  EXPECT_EQ(effects, 1);
  // The object named in the parent field is removed, although the target never hung under it.
  EXPECT_FALSE(other);
}

}  // namespace
}  // namespace sky::game::test
