// Head-look: the chains turn towards the target within their thresholds and limits, on
// top of the rig's pose, and straighten when switched off.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/humanoid_rig.h"
#include "engine/math/mathf.h"
#include "engine/motor/head_look.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

using B = HumanBone;

class HeadLookTest : public ::testing::Test {
 protected:
  HeadLookTest() {
    Time::Reset();
    root = &scene.CreateObject("person");
    rig = &BuildHumanoidSkeleton(*root);
    look = &root->AddComponent<HeadLookController>();
    BendingSegment spine;
    spine.firstTransform = rig->bone(B::Spine);
    spine.lastTransform = rig->bone(B::Chest);
    spine.bendingMultiplier = 0.3f;
    spine.maxBendingAngle = 25;
    BendingSegment head;
    head.firstTransform = rig->bone(B::Neck);
    head.lastTransform = rig->bone(B::Head);
    head.bendingMultiplier = 0.7f;
    head.maxBendingAngle = 50;
    look->segments = {spine, head};
  }
  ~HeadLookTest() override { scene.Clear(); }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 50); ++i) scene.Frame(1.0 / 50);
  }
  // Where the head faces, degrees right of the character's forward.
  float HeadYaw() const {
    const Vec3 f = rig->bone(B::Head)->transform().forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
  }
  float HeadPitchUp() const {
    const Vec3 f = rig->bone(B::Head)->transform().forward();
    return std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * kRad2Deg;
  }
  Vec3 HeadAt() const { return rig->bone(B::Head)->transform().position(); }

  Scene scene;
  GameObject* root = nullptr;
  HumanoidRig* rig = nullptr;
  HeadLookController* look = nullptr;
};

TEST_F(HeadLookTest, FollowsATargetWithinEachChainsMaximum) {
  look->SetTarget(HeadAt() + Vec3{10, 0, 10});  // 45 degrees to the right
  Seconds(3);
  EXPECT_EQ(look->segments[0].chainLength, 2);
  EXPECT_EQ(look->segments[1].chainLength, 2);
  // The spine takes its share; the head, further up, the rest of what it can.
  EXPECT_GT(look->segments[0].angleH, 10);
  EXPECT_GT(HeadYaw(), 35);
  EXPECT_LT(HeadYaw(), 47);
  // Far behind to the right: every chain stops at its maximum.
  look->SetTarget(HeadAt() + Vec3{10, 0, -10});
  Seconds(3);
  EXPECT_NEAR(look->segments[0].angleH, 25, 0.5f);
  EXPECT_NEAR(look->segments[1].angleH, 50, 0.5f);
  EXPECT_LT(HeadYaw(), 25 + 50 + 1);
  // Up: the head tilts up.
  look->SetTarget(HeadAt() + Vec3{0, 5, 5});
  Seconds(3);
  EXPECT_GT(HeadPitchUp(), 25);
}

TEST_F(HeadLookTest, ThresholdsAndMaxDifferenceShapeTheFollow) {
  for (auto& s : look->segments) s.thresholdAngleDifference = 10;
  look->SetTarget(HeadAt() + Vec3{std::tan(8 * kDeg2Rad) * 10, 0, 10});  // 8 degrees right
  Seconds(2);
  EXPECT_NEAR(HeadYaw(), 0, 0.5f);
  // A small share never lags more than maxAngleDifference behind: 60 degrees off with a
  // 0.1 share still bends 60 - 30.
  look->segments[0].bendingMultiplier = 0;
  look->segments[1].thresholdAngleDifference = 0;
  look->segments[1].bendingMultiplier = 0.1f;
  look->segments[1].maxAngleDifference = 30;
  look->SetTarget(HeadAt() + Vec3{std::tan(60 * kDeg2Rad) * 10, 0, 10});
  Seconds(3);
  EXPECT_NEAR(look->segments[1].angleH, 30, 1.0f);
}

TEST_F(HeadLookTest, SwitchedOffTheRigPoseStandsAndTheObjectTurnsWithIt) {
  ExpectLog(LogLevel::Warning, "segment 2 has no chain from its first to its last bone");
  look->SetTarget(HeadAt() + Vec3{10, 0, 0});
  Seconds(2);
  EXPECT_GT(HeadYaw(), 40);
  look->setEnabled(false);
  Seconds(0.1f);
  EXPECT_NEAR(HeadYaw(), 0, 0.5f);
  // Turned towards the target, nothing needs bending.
  look->setEnabled(true);
  root->transform().setEulerAngles({0, 90, 0});
  Seconds(2);
  EXPECT_NEAR(HeadYaw(), 90, 1.0f);
  // A segment whose last bone is not below its first is left out, with a warning.
  BendingSegment broken;
  broken.firstTransform = rig->bone(B::Head);
  broken.lastTransform = rig->bone(B::LeftFoot);
  look->segments.push_back(broken);
  look->Setup();
  Seconds(0.1f);
  EXPECT_EQ(look->segments.back().chainLength, 0);
}

TEST_F(HeadLookTest, NonAffectedJointsKeepTheirUnbentRotation) {
  look->nonAffectedJoints = {{rig->bone(B::LeftUpperArm), 1.0f}};
  look->SetTarget(HeadAt() + Vec3{10, 0, 0});
  Seconds(2);
  const Vec3 arm = rig->bone(B::LeftUpperArm)->transform().rotation() * Vec3::forward();
  EXPECT_NEAR(std::atan2(arm.x, arm.z) * kRad2Deg, 0, 1.0f);  // the spine turned, the arm did not
  EXPECT_GT(look->segments[0].angleH, 10);
}

}  // namespace
}  // namespace sky
