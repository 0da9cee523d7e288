// The test shooter: F sends a projectile from the main camera forward at its speed, gone
// two seconds later.
#include "engine/input/key_code.h"
#include "game/player/shooting_controller.h"
#include "weapon_fixture.h"

namespace sky::game::test {
namespace {

class ShootingControllerTest : public WeaponTest {};

TEST_F(ShootingControllerTest, FSendsAShotFromTheCameraForwardThatIsGoneTwoSecondsLater) {
  MakeMainCamera({0, 1, 0}, {0, 90, 0});  // looking along +x
  const Template* ball = templates::Register("TestShooterBall", [](GameObject& o) {
    o.AddComponent<Rigidbody>().setUseGravity(false);
    o.AddComponent<SphereCollider>().setRadius(0.05f);
  });
  ShootingController& shooter = scene->CreateObject("Shooter").AddComponent<ShootingController>();
  shooter.bullet = ball;
  Frames(1);
  Input::SetKey(KeyCode::F, true);
  Frames(1);
  Input::SetKey(KeyCode::F, false);
  std::vector<GameObject*> shots;
  for (GameObject* o : scene->FindGameObjectsWithTag("Untagged"))
    if (o->sourceTemplate() == ball) shots.push_back(o);
  ASSERT_EQ(shots.size(), 1u) << "one press, one shot";
  Ref<GameObject> shot(shots[0]);
  RunFor(1);
  EXPECT_NEAR(shot->transform().position().x, 10, 0.6f);
  EXPECT_NEAR(shot->transform().position().z, 0, 0.01f);
  RunFor(1.05);
  EXPECT_FALSE(shot);
}

}  // namespace
}  // namespace sky::game::test
