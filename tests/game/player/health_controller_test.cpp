// The gun shop counter flag on the player: on while the player overlaps a
// "GunShopingPoint" volume, off when the player leaves it, and off when the player leaves
// any other trigger volume too.
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/player/health_controller.h"
#include "player_fixture.h"

namespace sky::game::test {
namespace {

class HealthControllerTest : public PlayerTest {
 protected:
  HealthControllerTest() {
    scene->AddSystem(&physics);
    Volume("GunShop0Point", "GunShopingPoint", {0, 0, 0});
    Volume("GarageTrigger", "", {10, 0, 0});
    player = &scene->CreateObject("Player");
    player->setTag("Player");
    player->transform().setPosition({-10, 0, 0});
    auto& body = player->AddComponent<Rigidbody>();
    body.setIsKinematic(true);
    auto& capsule = player->AddComponent<CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(1.8f);
    capsule.setCenter({0, 0.9f, 0});
    player->AddComponent<HealthController>();
  }

  // A 4 x 3 x 4 trigger volume standing on `foot`.
  void Volume(const char* name, const char* tag, Vec3 foot) {
    GameObject& o = scene->CreateObject(name);
    if (*tag) o.setTag(tag);
    o.transform().setPosition(foot);
    auto& box = o.AddComponent<BoxCollider>();
    box.setCenter({0, 1.5f, 0});
    box.setSize({4, 3, 4});
    box.setIsTrigger(true);
  }

  bool StandAt(float x) {
    player->transform().setPosition({x, 0, 0});
    RunFor(0.1);
    return GlobalConstant::isOnGunShopingPoint;
  }

  PhysicsSystem physics;
  GameObject* player = nullptr;
};

TEST_F(HealthControllerTest, OnAtTheCounterOffOnLeavingAnyVolume) {
  EXPECT_FALSE(StandAt(-10));
  EXPECT_TRUE(StandAt(0)) << "at the counter";
  EXPECT_TRUE(StandAt(0.5f)) << "still at the counter";
  EXPECT_FALSE(StandAt(-10)) << "walked out of the shop's volume";
  EXPECT_FALSE(StandAt(10)) << "another volume is no counter";
  // Whatever set the flag, leaving the other volume clears it.
  GlobalConstant::isOnGunShopingPoint = true;
  EXPECT_FALSE(StandAt(20)) << "left the other volume";
}

}  // namespace
}  // namespace sky::game::test
