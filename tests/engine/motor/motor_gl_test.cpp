// A rigged person run by the motor over a physics floor, drawn under a private Xvfb
// display: the picture (into $SKYLINE_RIG_SHOTS, else the test's temporary folder) shows
// the stride, and the feet stay on the floor line while the body moves on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/models/character_rig.h"
#include "content/models/models.h"
#include "engine/motor/third_person_character.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/light.h"
#include "tests/engine/render_scene/gl_scene_test.h"

// Mesa's software driver keeps a few allocations until exit (see tests/engine/render).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace sky::test {
namespace {

constexpr int kW = 640, kH = 360;

class Runner : public Component {
 public:
  ThirdPersonCharacter* motor = nullptr;
  Vec3 move;
  void FixedUpdate() override { motor->Move(move, false, false); }
};

class MotorGl : public GlSceneTest {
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


TEST_F(MotorGl, ARunnerKeepsItsFeetOnTheFloor) {
  GameObject& sun = Make("sun");
  sun.transform().setEulerAngles({50, 30, 0});
  sun.AddComponent<Light>(LightType::Directional);
  // A dark floor whose top is y = 0 (its picture stays below the lit threshold).
  GameObject& floor = Make("floor", {0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().setSize({100, 1, 100});
  // The person: rig first so the body stays the first child, then the motor's body.
  GameObject& person = Make("player", {-3, 0, 6});
  person.transform().setEulerAngles({0, 90, 0});
  content::BuildRiggedCharacter(person, 0);
  auto& runner = person.AddComponent<Runner>();
  runner.motor = &AddThirdPersonCharacter(person);
  // The camera follows from the side.
  Camera& cam = MakeCamera("camera", {0, 1.0f, 0});
  cam.clear = ClearMode::SolidColour;
  cam.clearColour = Colour::black();
  cam.fieldOfView = 40;
  runner.move = Vec3::right();
  float lowestFoot = 10, highestFoot = -10;
  for (int frame = 0; frame < 150; ++frame) {
    Frame();
    cam.transform().setPosition({person.transform().position().x, 1.0f, 0});
    if (frame > 30) {
      auto* rig = person.GetComponent<HumanoidRig>();
      for (HumanBone foot : {HumanBone::LeftFoot, HumanBone::RightFoot}) {
        const float y = rig->bone(foot)->transform().position().y;  // the ankle
        lowestFoot = std::min(lowestFoot, y);
        highestFoot = std::max(highestFoot, y);
      }
    }
  }
  const char* dir = std::getenv("SKYLINE_RIG_SHOTS");
  EXPECT_TRUE(renderer->WriteScreenshot((dir && *dir ? std::string(dir) + "/" : ::testing::TempDir()) + "motor_run.png"));
  EXPECT_GT(person.transform().position().x, 3.0f);
  EXPECT_NEAR(person.transform().position().y, 0, 0.05f);
  // Ankles never sink under the floor and lift off it in the swing (a run has a flight).
  EXPECT_GT(lowestFoot, 0.0f);
  EXPECT_LT(lowestFoot, 0.12f);
  EXPECT_GT(highestFoot, 0.25f);
}

}  // namespace
}  // namespace sky::test
