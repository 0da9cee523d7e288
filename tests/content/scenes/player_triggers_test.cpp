// The player character template in a gun shop's volume: the root hears the shop once,
// through its capsule, whatever its fists and feet (trigger volumes on the bones) do.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/player_placeholders.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/base/object_pool_manager.h"
#include "game/base/finder_pool.h"
#include "game/base/weapon_system_manager.h"
#include "tests/support/log_guard.h"

namespace sky::content {
namespace {

using game::GlobalConstant;

// The player's shop rule: inside a "GunShopingPoint" volume while it stays, out when a
// volume is left. Counts what reaches the root.
class ShopWatcher : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { enters += other.gameObject().CompareTag("GunShopingPoint"); }
  void OnTriggerStay(Collider& other) override {
    if (other.gameObject().CompareTag("GunShopingPoint")) GlobalConstant::isOnGunShopingPoint = true;
  }
  void OnTriggerExit(Collider&) override {
    GlobalConstant::isOnGunShopingPoint = false;
    ++exits;
  }
  int enters = 0, exits = 0;
};

class PlayerTriggersTest : public ::testing::Test {
 protected:
  PlayerTriggersTest() {
    PreferenceStore::Instance().DeleteAll();
    GlobalConstant::ResetToInitialValues();
    Time::Reset();
    scene->AddSystem(&physics);
  }
  ~PlayerTriggersTest() override {
    scene->RemoveSystem(&physics);
    scene.reset();
    PreferenceStore::Instance().DeleteAll();
    Time::Reset();
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) scene->Frame(Time::kPhysicsStep);
  }

  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  PhysicsSystem physics;
};

TEST_F(PlayerTriggersTest, FistsAndFeetInTheGunShopVolumeNeitherRepeatNorEndTheShopVisit) {
  // Only the player's shapes matter here: the scene has no camera for its motor to steer by.
  sky::test::AllowLog(LogLevel::Warning, "no main camera found");
  const auto characters = RegisterPlayerPlaceholders();
  ASSERT_FALSE(characters.empty());
  GameObject& floor = scene->CreateObject("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().setSize({20, 1, 20});
  // The player's guns look for the shared pool and finder, as the gameplay scene holds them.
  GameObject& services = scene->CreateObject("WeaponSystem");
  services.AddComponent<game::ObjectPoolManager>();
  services.AddComponent<game::FinderPool>();
  services.AddComponent<game::WeaponSystemManager>();
  GameObject& shop = scene->CreateObject("GunShopPoint");
  shop.setTag("GunShopingPoint");
  shop.transform().setPosition({0, 1.25f, 0});
  auto& volume = shop.AddComponent<BoxCollider>();
  volume.setSize({4, 2.5f, 4});
  volume.setIsTrigger(true);

  GameObject& player = scene->Spawn(*characters[0], {0, 0, 0});
  auto& watcher = player.AddComponent<ShopWatcher>();
  Steps(10);
  int organsInside = 0;
  for (Collider* c : player.GetComponentsInChildren<Collider>())
    organsInside += c->gameObject().CompareTag("fightingOrgan") && c->isTrigger();
  ASSERT_EQ(organsInside, 4) << "the template's fists and feet";
  EXPECT_TRUE(GlobalConstant::isOnGunShopingPoint);
  EXPECT_EQ(watcher.enters, 1);
  EXPECT_EQ(watcher.exits, 0);

  // A punch reaches out of the shop: the capsule is still inside.
  GameObject* fist = nullptr;
  for (Collider* c : player.GetComponentsInChildren<Collider>())
    if (c->gameObject().name() == "RightFist") fist = &c->gameObject();
  ASSERT_NE(fist, nullptr);
  fist->transform().setPosition({6, 1, 0});
  Steps(3);
  EXPECT_TRUE(GlobalConstant::isOnGunShopingPoint);
  EXPECT_EQ(watcher.exits, 0);

  // Leaving the shop ends the visit once.
  player.transform().setPosition({8, 0, 0});
  Steps(3);
  EXPECT_FALSE(GlobalConstant::isOnGunShopingPoint);
  EXPECT_EQ(watcher.exits, 1);
  EXPECT_EQ(watcher.enters, 1);
}

}  // namespace
}  // namespace sky::content
