// The camera shake (near shots move the drawn view, far ones do not, and the camera's own
// placement is never touched), muzzle flashes that hide themselves and shooting targets that burst
// and count once.
#include "engine/render/camera.h"
#include "game/base/status_in_game.h"
#include "game/player/bullet_hitter_controller.h"
#include "game/player/camera_effects.h"
#include "game/player/muzzle_deactivition_controller.h"
#include "weapon_fixture.h"

namespace sky::game::test {
namespace {

class WeaponEffectsTest : public WeaponTest {};

// Follows a spot from wherever its object stands, smoothing, as the orbit camera does: a
// shake that leaked into the transform would be carried on into the next frame's start.
class Follower : public Component {
 public:
  Vec3 spot;
  void LateUpdate() override { transform().setPosition(Lerp(transform().position(), spot, 0.3f)); }
};

// Two cameras side by side: the shaken one and its unshaken twin, each followed from
// its own placement; the follower runs after the shake on one and before it on the other.
TEST_F(WeaponEffectsTest, AShotShakesTheViewWithinReachAndNeverTheCamerasPlacement) {
  scene->CreateObject("Shaker").AddComponent<CameraShaker>();
  struct Rig {
    GameObject* object;
    Camera* camera;
    Follower* follow;
  };
  auto makeRig = [&](const char* name, bool shaken, bool followFirst) {
    GameObject& o = scene->CreateObject(name);
    Camera& camera = o.AddComponent<Camera>();
    Follower* follow = followFirst ? &o.AddComponent<Follower>() : nullptr;
    if (shaken) o.AddComponent<CameraEffectComponent>();
    if (!follow) follow = &o.AddComponent<Follower>();
    follow->spot = {0, 2, 0};
    return Rig{&o, &camera, follow};
  };
  const Rig twin = makeRig("Twin", false, true);
  const Rig rigs[] = {makeRig("ShakenFollowedFirst", true, true), makeRig("ShakenFollowedLast", true, false)};
  Frames(2);
  struct Case {
    float distance;
    bool moves;
  };
  for (const Case c : {Case{10, true}, Case{150, false}}) {
    SCOPED_TRACE(c.distance);
    // The orbit moves on while the camera shakes.
    for (const Rig& r : rigs) r.follow->spot = {c.distance * 0.1f, 2, 1};
    twin.follow->spot = {c.distance * 0.1f, 2, 1};
    CameraEffects::Shake({0, 1, 0}, {0, 2, c.distance});
    float most = 0;
    for (int i = 0; i < 10; ++i) {
      Frames(1);
      for (const Rig& r : rigs) {
        EXPECT_EQ(r.object->transform().position(), twin.object->transform().position()) << r.object->name();
        most = std::max(most, Distance(r.camera->view().position, r.object->transform().position()));
      }
      EXPECT_EQ(twin.camera->view().position, twin.object->transform().position());
    }
    EXPECT_EQ(most > 0.01f, c.moves) << most;
    RunFor(2);
    for (const Rig& r : rigs)
      EXPECT_LT(Distance(r.camera->view().position, r.object->transform().position()), 0.001f)
          << "the shake dies away";
  }
  // A shaker switched off mid-shake leaves the view on the camera's placement.
  CameraEffects::Shake({0, 1, 0}, {0, 2, 1});
  Frames(2);
  ASSERT_GT(Distance(rigs[0].camera->view().position, rigs[0].object->transform().position()), 0.01f);
  rigs[0].object->GetComponent<CameraEffectComponent>()->setEnabled(false);
  EXPECT_EQ(rigs[0].camera->view().position, rigs[0].object->transform().position());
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
