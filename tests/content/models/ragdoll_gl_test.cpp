// A person's ragdoll switched on mid-stride, drawn under a private Xvfb display once it
// has fallen: the picture (into $SKYLINE_RIG_SHOTS, else the test's temporary folder)
// shows it lying on the floor, its hips down at the floor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/models/character_ragdoll.h"
#include "content/models/character_rig.h"
#include "engine/anim/animator.h"
#include "engine/motor/ragdoll.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "tests/engine/render_scene/gl_scene_test.h"

// Mesa's software driver keeps a few allocations until exit (see tests/engine/render).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace sky::test {
namespace {

constexpr int kW = 480, kH = 320;

class RagdollGl : public GlSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(kW, kH)) return;
    scene->AddSystem(&physics);
  }
  void TearDown() override {
    if (scene) scene->Clear();
    if (scene) scene->RemoveSystem(&physics);
  }
  PhysicsSystem physics;
};

TEST_F(RagdollGl, AFallenPersonLiesOnTheFloor) {
  if (!scene) return;
  GameObject& sun = Make("sun");
  sun.transform().setEulerAngles({50, 30, 0});
  sun.AddComponent<Light>(LightType::Directional);
  GameObject& floor = Make("floor", {0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().setSize({40, 1, 40});
  GameObject& person = Make("person", {0, 0, 0});
  person.transform().setEulerAngles({0, 90, 0});
  HumanoidRig& rig = content::BuildRiggedCharacter(person, 1);
  GameObject& hips = content::BuildCharacterRagdoll(person, rig, 70);
  person.GetComponent<Animator>()->SetFloat("Forward", 1);
  Camera& cam = MakeCamera("camera", {0, 1.6f, -3.2f});
  cam.transform().setEulerAngles({22, 0, 0});
  cam.clear = ClearMode::SolidColour;
  cam.clearColour = Colour::black();
  cam.fieldOfView = 50;
  for (int frame = 0; frame < 20; ++frame) Frame();
  SetRagdollActive(hips, true);
  for (int frame = 0; frame < 240; ++frame) Frame();
  const char* dir = std::getenv("SKYLINE_RIG_SHOTS");
  const std::string path = (dir && *dir ? std::string(dir) + "/" : ::testing::TempDir()) + "ragdoll_fallen.png";
  EXPECT_TRUE(renderer->WriteScreenshot(path));
  EXPECT_LT(hips.transform().position().y, 0.35f);
}

}  // namespace
}  // namespace sky::test
