// The procedural humanoid rig: a skeleton of jointed scene objects (hips, spine, chest,
// neck, head, upper and lower arms, upper and lower legs, feet) posed every frame from the
// Animator's current state, its time and its parameters (see humanoid_pose.h), with a
// short cross-fade when the state changes. Content hangs meshes on the bones.
//
// BuildHumanoidSkeleton makes the bones under a character root, the hips ("Body") as the
// root's first child, so code that takes the first child gets the body. The rig component
// sits on the root and finds the Animator there (or on a parent). It poses in the
// animation stage, after the Animators and before head-look. Main thread only.
#pragma once

#include <array>

#include "engine/anim/animation_system.h"
#include "engine/anim/humanoid_pose.h"
#include "engine/math/quat.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky {

class Animator;

// Where the bones sit for a person 1.8 m tall (scaled for other heights): local positions
// of each bone in its parent, metres.
struct HumanProportions {
  float hipsHeight = 0.97f;   // hips above the feet
  float spine = 0.12f;        // hips -> spine
  float chest = 0.2f;         // spine -> chest
  float neck = 0.22f;         // chest -> neck
  float head = 0.09f;         // neck -> head (the head's pivot)
  float shoulderWidth = 0.2f; // chest centre -> shoulder, sideways
  float shoulderHeight = 0.17f;
  float upperArm = 0.29f;     // shoulder -> elbow
  float hipWidth = 0.1f;      // hips centre -> hip joint, sideways
  float hipDrop = 0.05f;      // hips -> hip joint, down
  float upperLeg = 0.43f;     // hip -> knee
  float lowerLeg = 0.41f;     // knee -> ankle
};

class HumanoidRig : public PoseComponent {
 public:
  std::array<Ref<GameObject>, kHumanBoneCount> bones;  // by HumanBone
  Ref<Animator> animator;      // found on this object or a parent at start when empty
  float scale = 1.0f;          // the skeleton's size against 1.8 m (hips offsets scale with it)
  float crouchRate = 5.0f;     // how fast "Crouch" eases in and out, per second
  float gaitPhase = 0;         // walk-cycle phase when the state has none of its own (0..1)
  // Poses the bones on one frame in this many (1: every frame); the frames between, they
  // hold. For people far from the camera, whose limbs cover a few pixels. Rigs take turns,
  // so a crowd's poses spread over the frames.
  int poseEveryFrames = 1;

  GameObject* bone(HumanBone b) const { return bones[static_cast<size_t>(b)].get(); }
  // Takes the bones' current placements as the rest pose (BuildHumanoidSkeleton does it).
  void CaptureRest();
  // The pose written last frame, and the crouch depth it used.
  const HumanPose& pose() const { return pose_; }
  // How many times the bones were posed (frames between poses leave it).
  uint64_t poses() const { return poses_; }
  float crouchAmount() const { return crouch_; }
  // Reads the Animator and writes the bones now (the animation stage calls it).
  void OnAnimate(float deltaTime) override;
  void Start() override;

 private:
  HumanPoseInputs ReadInputs(float deltaTime);
  void Apply(const HumanPose& current, const HumanPose* previous, float weight);

  std::array<Vec3, kHumanBoneCount> restPosition_{};
  std::array<Quat, kHumanBoneCount> restRotation_{};
  bool restCaptured_ = false;
  float crouch_ = 0;
  float sincePose_ = 0;  // seconds of animation since the last pose
  bool posed_ = false;
  uint64_t poses_ = 0;
  int turn_ = 0;         // this rig's turn among poseEveryFrames frames
  HumanPose pose_;
};

// Makes the bones under `root` (hips first), sized for a person `height` metres tall, adds
// a HumanoidRig to the root and returns it. Bone objects carry HumanBoneName names.
HumanoidRig& BuildHumanoidSkeleton(GameObject& root, float height = 1.8f, const HumanProportions& body = {});

}  // namespace sky
