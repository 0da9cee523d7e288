// The procedural rig: bones follow the Animator's parameters and state.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/math/mathf.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace sky {
namespace {

using B = HumanBone;

AnimatorControllerPtr OnFoot() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "on foot";
  c->AddParameter("Forward", AnimatorParameterType::Float).AddParameter("Crouch", AnimatorParameterType::Bool);
  c->AddState({.name = "Grounded", .length = 1.1f, .loop = true, .speed = 0.8f, .speedParameter = "Forward",
               .speedParameterScale = 0.8f});
  c->AddState({.name = "Punch", .length = 1.4f, .loop = false});
  c->AddState({.name = "Swim", .length = 1.6f, .loop = true});
  return c;
}

// The angle of a bone's world down (its limb direction) from the character's down, degrees.
float SwingFromVertical(const GameObject& bone) {
  return Angle(bone.transform().rotation() * Vec3::down(), Vec3::down());
}

class RigTest : public ::testing::Test {
 protected:
  RigTest() {
    Time::Reset();
    root = &scene.CreateObject("person");
    rig = &BuildHumanoidSkeleton(*root);
    animator = &root->AddComponent<Animator>();
    animator->SetController(OnFoot());
  }
  ~RigTest() override { scene.Clear(); }
  // The largest thigh swing over `seconds`, and the lowest hips height.
  std::pair<float, float> Watch(float seconds) {
    float swing = 0, lowest = 10;
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
      scene.Frame(1.0 / 50);
      swing = std::max(swing, SwingFromVertical(*rig->bone(B::LeftUpperLeg)));
      lowest = std::min(lowest, rig->bone(B::Hips)->transform().position().y);
    }
    return {swing, lowest};
  }
  Scene scene;
  GameObject* root = nullptr;
  HumanoidRig* rig = nullptr;
  Animator* animator = nullptr;
};

TEST_F(RigTest, SkeletonHangsFromTheHipsAsTheFirstChild) {
  ASSERT_EQ(root->transform().childCount(), 1);
  EXPECT_EQ(root->transform().GetChild(0)->gameObject().name(), "Body");
  for (int i = 0; i < kHumanBoneCount; ++i) ASSERT_NE(rig->bones[i].get(), nullptr) << HumanBoneName(HumanBone(i));
  // Feet near the ground, head near the top of a 1.8 m person.
  EXPECT_NEAR(rig->bone(B::LeftFoot)->transform().position().y, 0.08f, 0.01f);
  EXPECT_GT(rig->bone(B::Head)->transform().position().y, 1.5f);
  EXPECT_LT(rig->bone(B::LeftUpperArm)->transform().position().x, 0);  // left is -x
}

TEST_F(RigTest, LegSwingGrowsWithForward) {
  float previous = -10;
  for (float forward : {0.0f, 0.5f, 1.0f}) {
    animator->SetFloat("Forward", forward);
    const float swing = Watch(2).first;
    EXPECT_GT(swing, previous + 5) << "Forward " << forward;
    previous = swing;
  }
  EXPECT_LT(previous, 60);  // a run, not a split
}

TEST_F(RigTest, CrouchLowersTheHipsAndStandingRaisesThemAgain) {
  const float standing = Watch(0.5f).second;
  animator->SetBool("Crouch", true);
  const float crouched = Watch(1).second;
  EXPECT_LT(crouched, standing - 0.3f);
  animator->SetBool("Crouch", false);
  Watch(1);
  EXPECT_NEAR(rig->bone(B::Hips)->transform().position().y, standing, 0.02f);
}

TEST_F(RigTest, PunchThrowsTheRightArmForwardAndSwimmingLiesDown) {
  animator->Play("Punch");
  float reach = 0;
  for (int i = 0; i < 35; ++i) {  // up to t = 0.5
    scene.Frame(1.0 / 50);
    const Vec3 arm = rig->bone(B::RightLowerArm)->transform().rotation() * Vec3::down();
    reach = std::max(reach, arm.z);
  }
  EXPECT_GT(reach, 0.9f);  // the forearm points ahead
  animator->Play("Swim");
  Watch(0.5f);
  const Vec3 spine = rig->bone(B::Spine)->transform().rotation() * Vec3::up();
  EXPECT_GT(spine.z, 0.9f);  // the body lies along +z
}

TEST_F(RigTest, StateChangesBlendInsteadOfSnapping) {
  animator->Play("Punch");
  Watch(0.3f);
  animator->CrossFade("Swim", 0.3f);
  const Quat before = rig->bone(B::Hips)->transform().localRotation();
  scene.Frame(1.0 / 50);
  const Quat after = rig->bone(B::Hips)->transform().localRotation();
  EXPECT_LT(Angle(before, after), 20);  // the swim tilt is 82 degrees
  Watch(0.4f);
  EXPECT_GT(Angle(Quat::identity(), rig->bone(B::Hips)->transform().localRotation()), 75);
}

TEST_F(RigTest, APacedRigPosesOnOneFrameInNAndKeepsUpWithTheCrouch) {
  rig->poseEveryFrames = 4;
  animator->SetFloat("Forward", 1);
  Watch(0.2f);
  // Walking, the thigh moves on one frame in four and holds between.
  int changes = 0;
  Quat last = rig->bone(B::LeftUpperLeg)->transform().localRotation();
  for (int i = 0; i < 40; ++i) {
    scene.Frame(1.0 / 50);
    const Quat now = rig->bone(B::LeftUpperLeg)->transform().localRotation();
    changes += Angle(now, last) > 0.01f;
    last = now;
  }
  EXPECT_EQ(changes, 10);
  // The frames off still count: the crouch eases in as fast as an every-frame rig's does.
  const float standing = rig->bone(B::Hips)->transform().position().y;
  animator->SetBool("Crouch", true);
  Watch(0.16f);  // two poses: 0.1 to 0.4 of the way, then 0.4 more
  EXPECT_GT(rig->crouchAmount(), 0.45f);
  EXPECT_LT(rig->crouchAmount(), 0.85f);
  Watch(1);
  EXPECT_NEAR(rig->crouchAmount(), 1, 1e-4f);
  EXPECT_LT(rig->bone(B::Hips)->transform().position().y, standing - 0.3f);
}

TEST(HumanPose, UnknownStatesStandAndCustomOnesCanBeAdded) {
  HumanPoseInputs in;
  const HumanPose unknown = PoseForState("No Such State", 0.3f, in);
  const HumanPose grounded = PoseForState("Grounded", 0.3f, in);
  for (int i = 0; i < kHumanBoneCount; ++i) EXPECT_EQ(unknown.euler[i], grounded.euler[i]);
  EXPECT_FALSE(HasHumanPose("Wave"));
  RegisterHumanPose("Wave", [](float, const HumanPoseInputs&) {
    HumanPose p;
    p[HumanBone::RightUpperArm] = {0, 0, 160};
    return p;
  });
  EXPECT_FLOAT_EQ(PoseForState("Wave", 0, in)[HumanBone::RightUpperArm].z, 160);
}

}  // namespace
}  // namespace sky
