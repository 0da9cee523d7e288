// The rigged person on screen, on a private Xvfb display: a row of people in different
// states, written as PNG pictures to look at (into $SKYLINE_RIG_SHOTS, else the test's
// temporary folder) and checked by their silhouettes: a crouch stands lower than an idle
// pose, a swimmer lies flat, a fallen body lies on the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/models/character_rig.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/motor/head_look.h"
#include "engine/render/light.h"
#include "tests/engine/render_scene/gl_scene_test.h"

// Mesa's software driver keeps a few allocations until exit (see tests/engine/render).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace sky::test {
namespace {

constexpr int kW = 800, kH = 360;

// One person of a picture: a state at a time, with the parameters that shape it.
struct Pose {
  const char* state;
  float t = 0;
  float forward = 0;
  bool crouch = false;
  float jump = 0;
};

// A person's silhouette on screen: lit pixels in its column band.
struct Silhouette {
  int pixels = 0;
  int top = -1;     // highest lit row (y up from the bottom), -1 when none
  int bottom = kH;  // lowest lit row
  int left = kW, right = -1;
};

class RigGl : public GlSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(kW, kH)) return;
    Camera& cam = MakeCamera("camera", {0, 1.0f, -7.5f});
    cam.clear = ClearMode::SolidColour;
    cam.clearColour = Colour::black();
    cam.fieldOfView = 32;
    GameObject& sun = Make("sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.AddComponent<Light>(LightType::Directional);
  }

  // Puts the poses in a row across the screen, runs them in, writes the picture.
  std::vector<Silhouette> Shoot(const std::string& file, const std::vector<Pose>& poses, float yaw = 150) {
    std::vector<Animator*> animators;
    const float spacing = 1.6f, x0 = -spacing * static_cast<float>(poses.size() - 1) / 2;
    for (size_t i = 0; i < poses.size(); ++i) {
      GameObject& person = Make(std::string("person ") + poses[i].state, {x0 + spacing * static_cast<float>(i), 0, 0});
      person.transform().setEulerAngles({0, yaw, 0});
      content::BuildRiggedCharacter(person, static_cast<int>(i));
      animators.push_back(person.GetComponent<Animator>());
    }
    // Parameters first, then each person at its exact time (the last frame moves it on
    // by one frame).
    for (int frame = 0; frame < 40; ++frame) {
      for (size_t i = 0; i < poses.size(); ++i) {
        Animator& a = *animators[i];
        a.SetFloat("Forward", poses[i].forward);
        a.SetBool("Crouch", poses[i].crouch);
        a.SetFloat("Jump", poses[i].jump);
        a.SetBool("OnGround", std::string(poses[i].state) != "Airborne");
        if (frame == 0 || frame == 39) a.Play(poses[i].state, 0, poses[i].t);
      }
      Frame();
    }
    const char* dir = std::getenv("SKYLINE_RIG_SHOTS");
    const std::string path = (dir && *dir ? std::string(dir) + "/" : ::testing::TempDir()) + file;
    EXPECT_TRUE(renderer->WriteScreenshot(path)) << path;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(renderer->ReadPixels({0, 0, kW, kH}, rgba));
    std::vector<Silhouette> out(poses.size());
    if (rgba.size() < static_cast<size_t>(kW * kH * 4)) return out;
    for (size_t i = 0; i < poses.size(); ++i) {
      const float cx = x0 + spacing * static_cast<float>(i);
      const int from = std::max(0, static_cast<int>(cam()->WorldToScreenPoint({cx - spacing / 2, 1, 0}).x));
      const int to = std::min(kW, static_cast<int>(cam()->WorldToScreenPoint({cx + spacing / 2, 1, 0}).x));
      Silhouette& s = out[i];
      for (int y = 0; y < kH; ++y)
        for (int x = from; x < to; ++x) {
          const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
          if (p[0] + p[1] + p[2] < 30) continue;
          ++s.pixels;
          s.top = std::max(s.top, y);
          s.bottom = std::min(s.bottom, y);
          s.left = std::min(s.left, x);
          s.right = std::max(s.right, x);
        }
    }
    return out;
  }
  Camera* cam() const { return Camera::main(); }

};


TEST_F(RigGl, OnFootPosesReadAsIdleWalkRunCrouchAndJump) {
  auto s = Shoot("rig_on_foot.png", {{"Grounded", 0, 0},
                                     {"Grounded", 0.0f, 0.5f},
                                     {"Grounded", 0.0f, 1.0f},
                                     {"Crouching", 0.2f, 0, true},
                                     {"Airborne", 0, 0.5f, false, 3}},
                 /*yaw=*/120);
  for (const Silhouette& one : s) ASSERT_GT(one.pixels, 500);
  // A crouch is clearly lower than the idle pose; a stride is wider than standing.
  EXPECT_LT(s[3].top, s[0].top - 25);
  EXPECT_GT(s[2].right - s[2].left, s[0].right - s[0].left + 10);
  // The jump is in the air: its feet are above the idle feet.
  EXPECT_GT(s[4].bottom, s[0].bottom + 5);
}

TEST_F(RigGl, ActionPosesReadAsPunchKickDanceAndSwim) {
  auto s = Shoot("rig_actions.png", {{"Punch", 0.35f}, {"Kick", 0.47f}, {"Dance", 0.25f}, {"Swim", 0.1f}, {"Attack", 0.7f}},
                 /*yaw=*/100);
  for (const Silhouette& one : s) ASSERT_GT(one.pixels, 500);
  // The swimmer lies along the water: lower than anyone standing.
  EXPECT_LT(s[3].top, s[0].top - 40);
}

TEST_F(RigGl, GymDrivingAndDeathPoses) {
  auto s = Shoot("rig_gym_drive.png", {{"Bicep", 0.5f}, {"Weight", 0.5f}, {"Car Sit", 0.2f}, {"Bike Sit", 0.2f}, {"Fall", 1.0f}});
  for (const Silhouette& one : s) ASSERT_GT(one.pixels, 300);
  // Seated people are lower than standing ones; the fallen one lies on the ground.
  EXPECT_LT(s[2].top, s[0].top - 30);
  EXPECT_LT(s[4].top, s[2].top - 20);
  // Pressing the weight overhead reaches higher than curling.
  EXPECT_GT(s[1].top, s[0].top + 10);
}

TEST_F(RigGl, HeadLookTurnsHeadsTowardsTheirTargets) {
  // Three people facing the camera look to their right, up, and to their left.
  std::vector<GameObject*> people;
  const float xs[] = {-1.6f, 0, 1.6f};
  const Vec3 targets[] = {{-6, 1.6f, 0}, {0, 6, -3}, {6, 1.6f, 0}};
  for (int i = 0; i < 3; ++i) {
    GameObject& person = Make("looker", {xs[i], 0, 0});
    person.transform().setEulerAngles({0, 180, 0});
    content::BuildRiggedCharacter(person, i + 2);
    person.GetComponent<HeadLookController>()->SetTarget(targets[i]);
    people.push_back(&person);
  }
  for (int frame = 0; frame < 90; ++frame) Frame();
  const char* dir = std::getenv("SKYLINE_RIG_SHOTS");
  EXPECT_TRUE(renderer->WriteScreenshot((dir && *dir ? std::string(dir) + "/" : ::testing::TempDir()) + "rig_head_look.png"));
  auto headForward = [&](int i) { return people[i]->GetComponent<HumanoidRig>()->bone(HumanBone::Head)->transform().forward(); };
  EXPECT_LT(headForward(0).x, -0.5f);  // towards -x: their right, facing the camera
  EXPECT_GT(headForward(1).y, 0.4f);
  EXPECT_GT(headForward(2).x, 0.5f);
}

}  // namespace
}  // namespace sky::test
