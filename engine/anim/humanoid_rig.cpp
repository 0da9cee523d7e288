/*
 * Turns the Animator's current state, time and parameters into bone rotations, and builds the
 * skeleton they act on. Building places the bones and records their rest placement; each later
 * animation pass reads the inputs, looks up the state's pose, mixes in the previous state's pose
 * during a fade and writes the result relative to rest. The rest placement must therefore be
 * captured before the first pose is written. Crouch depth, gait phase and time not yet used carry
 * over between passes.
 */
#include "engine/anim/humanoid_rig.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace sky {

namespace {
using B = HumanBone;

// The time within one play: loops wrap, one-shots hold at their end.
float PlayTime(float normalizedTime, bool loop) {
  if (loop) return Repeat(normalizedTime, 1.0f);
  return Clamp01(normalizedTime);
}
}  // namespace

// Must run while the bones stand unposed: Apply builds on these values, so a capture taken after a
// pose would bake that pose in. Empty bone slots keep the default rest.
void HumanoidRig::CaptureRest() {
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (GameObject* b = bones[i].get()) {
      restPosition_[i] = b->transform().localPosition();
      restRotation_[i] = b->transform().localRotation();
    }
  restCaptured_ = true;
}

void HumanoidRig::Start() {
  static int rigs = 0;
  // With poseEveryFrames at 4, a rig whose turn is 1 poses on frames 3, 7 and 11, since (3 + 1) %
  // 4 is 0.
  turn_ = rigs++ % 16;
  if (!restCaptured_) CaptureRest();
  if (!animator) animator = gameObject().GetComponentInParent<Animator>();
}

// Moves crouch_ and gaitPhase on by deltaTime, so it must run once per pose. Without an Animator
// the defaults come back and neither moves.
HumanPoseInputs HumanoidRig::ReadInputs(float deltaTime) {
  HumanPoseInputs in;
  Animator* a = animator.get();
  if (!a) return in;
  in.forward = a->GetFloat("Forward");
  in.turn = a->GetFloat("Turn");
  in.jump = a->GetFloat("Jump");
  in.jumpLeg = a->GetFloat("JumpLeg");
  // At the default rate of 5 per second a full crouch takes 0.2 s.
  crouch_ = MoveTowards(crouch_, a->GetBool("Crouch") ? 1.0f : 0.0f, crouchRate * deltaTime);
  in.crouch = crouch_;
  in.aimRifle = a->GetBool("isShooting") || a->GetBool("isShooter");
  in.aimPistol = a->GetBool("isPistol");
  in.reloading = a->GetBool("isReloading");
  // The walk cycle: the on-foot state's own time when it loops, else the rig's own phase.
  const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  if (info.loop && (info.name == "Grounded" || info.name == "Crouching")) {
    // Kept in the member so that the rig's own phase carries on from here when a state without a
    // walk cycle follows.
    gaitPhase = Repeat(info.normalizedTime, 1.0f);
  } else {
    // Cycles per second: 0.8 at forward 0, 1.2 at 0.5 and 1.6 at 1.
    gaitPhase = Repeat(gaitPhase + deltaTime * (0.8f + 0.8f * in.forward), 1.0f);
  }
  in.gaitPhase = gaitPhase;
  return in;
}

void HumanoidRig::OnAnimate(float deltaTime) {
  sincePose_ += deltaTime;
  // The first pose ignores the turn, so a new rig does not wait in its rest pose.
  if (posed_ && poseEveryFrames > 1 && (Time::frameCount() + turn_) % poseEveryFrames != 0) return;
  // Hands over the time of the held frames in one step, so crouch and gait keep their speed
  // however rarely the rig poses.
  deltaTime = sincePose_;
  sincePose_ = 0;
  posed_ = true;
  ++poses_;
  if (!restCaptured_) CaptureRest();
  if (!animator) animator = gameObject().GetComponentInParent<Animator>();
  const HumanPoseInputs in = ReadInputs(deltaTime);
  Animator* a = animator.get();
  if (!a) {
    pose_ = LocomotionPose(gaitPhase, 0, 0, 0);
    Apply(pose_, nullptr, 1);
    return;
  }
  const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  pose_ = PoseForState(info.name, PlayTime(info.normalizedTime, info.loop), in);
  const float w = a->blendWeight();
  if (w < 1 && !a->previousStateName().empty()) {
    // A previous state the controller can't find counts as a one-shot, so its time is clamped
    // instead of wrapped.
    const AnimatorState* prev = a->controller() ? a->controller()->FindState(a->previousStateName()) : nullptr;
    const HumanPose before =
        PoseForState(a->previousStateName(), PlayTime(a->previousNormalizedTime(), prev && prev->loop), in);
    // Only the bones get the blend; pose_ keeps the new state's pose alone.
    Apply(pose_, &before, SmoothStep(0, 1, w));
  } else {
    Apply(pose_, nullptr, 1);
  }
}

void HumanoidRig::Apply(const HumanPose& current, const HumanPose* previous, float weight) {
  for (int i = 0; i < kHumanBoneCount; ++i) {
    GameObject* b = bones[i].get();
    if (!b) continue;
    Quat q = Quat::Euler(current.euler[i]);
    if (previous) q = Slerp(Quat::Euler(previous->euler[i]), q, weight);
    b->transform().setLocalRotation(restRotation_[i] * q);
  }
  if (GameObject* hips = bone(B::Hips)) {
    Vec3 offset = current.hipsOffset;
    if (previous) offset = Lerp(previous->hipsOffset, offset, weight);
    // The hips' own scale does not affect their own position, so the offset is scaled here: for a
    // 0.9 m person scale is 0.5 and a 0.1 offset moves them 0.05.
    hips->transform().setLocalPosition(restPosition_[BoneIndex(B::Hips)] + offset * scale);
  }
}

HumanoidRig& BuildHumanoidSkeleton(GameObject& root, float height, const HumanProportions& body) {
  Scene& scene = root.scene();
  const float k = height > 0.2f ? height / 1.8f : 1.0f;
  HumanoidRig& rig = root.AddComponent<HumanoidRig>();
  rig.scale = k;
  auto make = [&](HumanBone b, GameObject& parent, Vec3 local) -> GameObject& {
    GameObject& o = scene.CreateObject(HumanBoneName(b), &parent.transform());
    o.transform().setLocalPosition(local);
    rig.bones[static_cast<size_t>(b)] = &o;
    return o;
  };
  // The hips carry the scale; everything below is in 1.8 m units.
  if (root.transform().childCount() > 0)
    log::Warning("BuildHumanoidSkeleton: \"" + root.name() + "\" already has children; its body is not its first child");
  GameObject& hips = scene.CreateObject(HumanBoneName(B::Hips), &root.transform());
  hips.transform().setLocalPosition({0, body.hipsHeight * k, 0});
  hips.transform().setLocalScale(Vec3::one() * k);
  rig.bones[BoneIndex(B::Hips)] = &hips;
  GameObject& spine = make(B::Spine, hips, {0, body.spine, 0});
  GameObject& chest = make(B::Chest, spine, {0, body.chest, 0});
  GameObject& neck = make(B::Neck, chest, {0, body.neck, 0});
  make(B::Head, neck, {0, body.head, 0});
  // Mirrors the limbs in x. With the default proportions the ankles end up 0.97 - 0.05 - 0.43 -
  // 0.41 = 0.08 above the root, before scaling.
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    GameObject& upperArm =
        make(left ? B::LeftUpperArm : B::RightUpperArm, chest, {side * body.shoulderWidth, body.shoulderHeight, 0});
    make(left ? B::LeftLowerArm : B::RightLowerArm, upperArm, {0, -body.upperArm, 0});
    GameObject& upperLeg = make(left ? B::LeftUpperLeg : B::RightUpperLeg, hips, {side * body.hipWidth, -body.hipDrop, 0});
    GameObject& lowerLeg = make(left ? B::LeftLowerLeg : B::RightLowerLeg, upperLeg, {0, -body.upperLeg, 0});
    make(left ? B::LeftFoot : B::RightFoot, lowerLeg, {0, -body.lowerLeg, 0});
  }
  rig.CaptureRest();
  return rig;
}

}  // namespace sky
