// The player's health controller: the gun shop counter flag (on while the player overlaps
// a "GunShopingPoint" volume, off on leaving any volume), pickups that pay once, enemy
// fists, the death that ends the play once, and the health-pack button.
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "game/base/data.h"
#include "game/player/health_controller.h"
#include "game/player/show_health.h"
#include "game/player/third_person_user_control.h"
#include "player_fixture.h"

namespace sky::game::test {
namespace {

// Moves a player through trigger volumes and checks the shop flag, health, stamina, coins and the
// end of play; the health-pack button is pressed directly. The constructor puts the shop volume at
// x = 0, another at x = 10 and the player at x = -10, clear of both. StandAt teleports the player
// and runs the scene so that physics reports what was entered or left. Since pickups and fists act
// on entry, tests go back to -10 before approaching the same spot again. Most results are global
// values, which the tests set before relying on them.
class HealthControllerTest : public PlayerTest {
 protected:
  HealthControllerTest() {
    scene->AddSystem(&physics);
    MakeMainCamera({-10, 2, -6}, {10, 0, 0});  // the player's motor steers by it
    Volume("GunShop0Point", "GunShopingPoint", {0, 0, 0});
    Volume("GarageTrigger", "", {10, 0, 0});
    player = &scene->CreateObject("Player");
    player->setTag("Player");
    player->transform().setPosition({-10, 0, 0});
    auto& body = player->AddComponent<Rigidbody>();
    // A kinematic body is not moved by gravity or contacts, so the player stays where StandAt puts
    // it.
    body.setIsKinematic(true);
    auto& capsule = player->AddComponent<CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(1.8f);
    capsule.setCenter({0, 0.9f, 0});
    // Two more solid shapes (arms): a volume still reaches the root once.
    for (float side : {-0.4f, 0.4f}) {
      auto& arm = player->AddComponent<SphereCollider>();
      arm.setRadius(0.15f);
      arm.setCenter({side, 1.3f, 0});
    }
    control = &player->AddComponent<ThirdPersonUserControl>();
    health = &player->AddComponent<HealthController>();
  }

  // A small pickup volume at x.
  GameObject& Pickup(const char* tag, float x) {
    GameObject& o = scene->CreateObject(tag);
    o.setTag(tag);
    // At height 1 with a radius of 0.8 the sphere covers y 0.2 to 1.8, level with the player's
    // capsule.
    o.transform().setPosition({x, 1, 0});
    auto& volume = o.AddComponent<SphereCollider>();
    volume.setIsTrigger(true);
    volume.setRadius(0.8f);
    return o;
  }

  // A 4 x 3 x 4 trigger volume standing on `foot`.
  void Volume(const char* name, const char* tag, Vec3 foot) {
    GameObject& o = scene->CreateObject(name);
    if (*tag) o.setTag(tag);
    o.transform().setPosition(foot);
    auto& box = o.AddComponent<BoxCollider>();
    // Raised by half its height of 3, so the box's bottom rests on `foot`. It reaches 2 m to each
    // side in x and z.
    box.setCenter({0, 1.5f, 0});
    box.setSize({4, 3, 4});
    box.setIsTrigger(true);
  }

  bool StandAt(float x) {
    player->transform().setPosition({x, 0, 0});
    // A tenth of a second lets physics steps run, without which the move would trigger no enter or
    // exit. The returned flag matters only to the shop test.
    RunFor(0.1);
    return GlobalConstant::isOnGunShopingPoint;
  }

  PhysicsSystem physics;
  GameObject* player = nullptr;
  ThirdPersonUserControl* control = nullptr;
  HealthController* health = nullptr;
};

TEST_F(HealthControllerTest, OnAtTheCounterOffOnLeavingAnyVolume) {
  EXPECT_FALSE(StandAt(-10));
  EXPECT_TRUE(StandAt(0)) << "at the counter";
  // Still within the volume's 2 m reach, so there is no exit to clear the flag.
  EXPECT_TRUE(StandAt(0.5f)) << "still at the counter";
  EXPECT_FALSE(StandAt(-10)) << "walked out of the shop's volume";
  EXPECT_FALSE(StandAt(10)) << "another volume is no counter";
  // Whatever set the flag, leaving the other volume clears it.
  GlobalConstant::isOnGunShopingPoint = true;
  EXPECT_FALSE(StandAt(20)) << "left the other volume";
}

TEST_F(HealthControllerTest, AHealthBagHealsBelowFullAndStaysAtFull) {
  Frames(1);
  // From 99.5 there is only half a point to gain, which shows both that the bag is used just below
  // full and that health stops at 100.
  for (float start : {100.0f, 99.5f}) {
    SCOPED_TRACE(start);
    GlobalConstant::playerHealth = start;
    Ref<GameObject> bag(&Pickup("healthBag", 30));
    // In the second round the player is still at 30, where the new bag appears; stepping away
    // first makes the next approach a clean entry.
    StandAt(-10);
    StandAt(30);
    EXPECT_FLOAT_EQ(GlobalConstant::playerHealth, 100.0f);
    EXPECT_EQ(static_cast<bool>(bag), start >= 100) << "taken only when it heals";
    // A bag refused at full health is removed so the next round finds only its own.
    if (bag) scene->Destroy(*bag);
  }
  GlobalConstant::playerStamina = 100;
  Ref<GameObject> drink(&Pickup("staminaPickup", 40));
  StandAt(40);
  EXPECT_TRUE(drink) << "full stamina: the drink stays";
  // The refused drink is still at 40, so the player has to leave and come back for it to be
  // offered again.
  StandAt(-10);
  GlobalConstant::playerStamina = 20;
  StandAt(40);
  EXPECT_FLOAT_EQ(GlobalConstant::playerStamina, 100.0f);
  EXPECT_FALSE(drink);
}

TEST_F(HealthControllerTest, MoneyPaysOncePerPickupWhateverNumberOfShapesTouchIt) {
  Data::Instance().SetCoins(100);
  Frames(1);
  Ref<GameObject> first(&Pickup("money", 30));
  StandAt(30);
  // The amount varies between pickups, so the test accepts one of three sums and keeps the one
  // paid for the later comparison.
  const int paid = Data::Instance().GetCoins() - 100;
  EXPECT_TRUE(paid == 20 || paid == 30 || paid == 40) << paid;
  EXPECT_FALSE(first);

  // The same pickup reported twice before it goes (two shapes entering in one step).
  GameObject& second = Pickup("money", 60);
  Frames(1);
  auto* volume = second.GetComponent<SphereCollider>();
  // The handler is called directly to force two reports. The player stands at x = 30, far from
  // this pickup at 60, so physics adds no entry of its own.
  health->OnTriggerEnter(*volume);
  const int afterOne = Data::Instance().GetCoins();
  health->OnTriggerEnter(*volume);
  EXPECT_EQ(Data::Instance().GetCoins(), afterOne) << "paid once";
  // Shows that the second pickup did pay; otherwise two calls that did nothing would also pass the
  // check above.
  EXPECT_GT(afterOne, 100 + paid);
}

TEST_F(HealthControllerTest, EnemyFistsHurtOnlyDuringAnAttackAndZeroHealthEndsThePlayOnce) {
  Frames(1);
  GlobalConstant::playerHealth = 2;
  Pickup("EnemyfightingOrgan", 30);
  StandAt(30);
  EXPECT_FLOAT_EQ(GlobalConstant::playerHealth, 2) << "no attack under way";
  StandAt(-10);
  GlobalConstant::isEnemyFight = true;
  StandAt(30);
  // One entry costs one point, although the player has three shapes that could touch the volume.
  EXPECT_FLOAT_EQ(GlobalConstant::playerHealth, 1);
  EXPECT_FALSE(GlobalConstant::isGameOver);
  StandAt(-10);
  // The fist is not used up like a pickup, so coming back to it hits again and takes the last
  // point.
  StandAt(30);
  EXPECT_FLOAT_EQ(GlobalConstant::playerHealth, 0);
  EXPECT_TRUE(GlobalConstant::isGameOver) << "exactly 0 ends the play";
  EXPECT_TRUE(health->dead());
  EXPECT_FALSE(control->enabled()) << "input off";

  // Once: a later reset of the flag is not undone by the same death.
  GlobalConstant::isGameOver = false;
  // Health below zero would count as a death again if the controller did not remember that it had
  // already handled one.
  GlobalConstant::playerHealth = -5;
  Frames(3);
  EXPECT_FALSE(GlobalConstant::isGameOver);
  health->RecoverPlayer();
  // Recovery gives back the input that the death switched off.
  EXPECT_TRUE(control->enabled());
}

TEST_F(HealthControllerTest, TheHealthPackButtonHealsSpendsAPackOrSaysWhy) {
  GameObject& hud = scene->CreateObject("HealthPack");
  Text& label = hud.AddComponent<Text>();
  ShowHealth& button = hud.AddComponent<ShowHealth>();
  button.healthText = &label;
  Frames(1);
  GlobalConstant::playerHealth = 100;
  button.SetPlayreHealth();
  // Read before another frame runs, so the press itself writes the message; the frame after it
  // puts the pack count back.
  EXPECT_EQ(label.text, "Health Is Full");
  Frames(1);
  EXPECT_EQ(label.text, "0") << "the next frame shows the pack count";

  GlobalConstant::playerHealth = 40;
  button.SetPlayreHealth();
  // Without a pack the press changes only the label, and health stays at 40.
  EXPECT_EQ(label.text, "No More Health Pack ");
  EXPECT_FLOAT_EQ(GlobalConstant::playerHealth, 40);

  // With two packs stored, one press fills health from 40 to 100 and leaves one pack, which the
  // label shows a frame later.
  PreferenceStore::Instance().SetInt(ShowHealth::kPackKey, 2);
  button.SetPlayreHealth();
  EXPECT_FLOAT_EQ(GlobalConstant::playerHealth, 100);
  EXPECT_EQ(PreferenceStore::Instance().GetInt(ShowHealth::kPackKey), 1);
  Frames(1);
  EXPECT_EQ(label.text, "1");
}

}  // namespace
}  // namespace sky::game::test
