// The camera shake (near shots move the view, far ones do not, and the orbit camera's own
// placement is kept), muzzle flashes that hide themselves and shooting targets that burst
// and count once.
#include "game/base/status_in_game.h"
#include "game/player/bullet_hitter_controller.h"
#include "game/player/camera_effects.h"
#include "game/player/muzzle_deactivition_controller.h"
#include "weapon_fixture.h"

namespace sky::game::test {
namespace {

class WeaponEffectsTest : public WeaponTest {};

// Moves its object to a fixed spot every frame, as an orbit camera would.
class Placer : public Component {
 public:
  Vec3 spot;
  void LateUpdate() override { transform().setPosition(spot); }
};

TEST_F(WeaponEffectsTest, AShotShakesACameraWithinReachAndRidesOnTopOfItsOwnPlacement) {
  scene->CreateObject("Shaker").AddComponent<CameraShaker>();
  GameObject& camera = scene->CreateObject("Camera");
  Placer& orbit = camera.AddComponent<Placer>();
  orbit.spot = {0, 2, 0};
  camera.AddComponent<CameraEffectComponent>();
  Frames(2);
  struct Case {
    float distance;
    bool moves;
  };
  for (const Case c : {Case{10, true}, Case{150, false}}) {
    SCOPED_TRACE(c.distance);
    CameraEffects::Shake({0, 1, 0}, {0, 2, c.distance});
    float most = 0;
    for (int i = 0; i < 10; ++i) {
      Frames(1);
      most = std::max(most, Distance(camera.transform().position(), orbit.spot));
    }
    EXPECT_EQ(most > 0.01f, c.moves) << most;
    RunFor(2);
    EXPECT_LT(Distance(camera.transform().position(), orbit.spot), 0.001f) << "the shake dies away";
  }
  // The orbit moves on: the shake never pins the camera where it was.
  orbit.spot = {5, 2, 5};
  CameraEffects::Shake({0, 1, 0}, {5, 2, 6});
  Frames(3);
  EXPECT_LT(Distance(camera.transform().position(), orbit.spot), 0.3f);
}

TEST_F(WeaponEffectsTest, AMuzzleFlashHidesItselfAfterItsTime) {
  GameObject& flash = scene->CreateObject("Flash");
  flash.SetActive(false);  // as the scenes build it: hidden until a shot shows it
  flash.AddComponent<MuzzleDeactivitionController>().fireRateTime = 0.1f;
  Frames(1);
  for (int shot = 0; shot < 2; ++shot) {
    flash.SetActive(true);
    RunFor(0.05);
    EXPECT_TRUE(flash.activeSelf());
    RunFor(0.07);
    EXPECT_FALSE(flash.activeSelf());
  }
}

TEST_F(WeaponEffectsTest, AShootingTargetBurstsOnceAndCountsOneKill) {
  const Template* burst = templates::Register("EffectsTestBurst", [](GameObject&) {});
  GameObject& target = scene->CreateObject("FlyObject");
  auto& status = target.AddComponent<StatusInGame>();
  target.AddComponent<BulletHitterController>().explosion = burst;
  Ref<GameObject> ref(&target);
  Frames(2);
  EXPECT_EQ(GlobalConstant::totalKill, 0);
  status.hp = 0;
  Frames(1);
  Frames(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(GlobalConstant::totalKill, 1);
  int bursts = 0;
  for (const GameObject* o : scene->FindGameObjectsWithTag("Untagged"))
    if (o->sourceTemplate() == burst) ++bursts;
  EXPECT_EQ(bursts, 1);
}

}  // namespace
}  // namespace sky::game::test
