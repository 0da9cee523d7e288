// Procedural poses of the humanoid rig: for an animation state and its time, the local
// rotation of every bone (off its rest pose) and the hips' offset, computed from the
// Animator's parameters (gait speed from "Forward", lean from "Turn", the airborne shape
// from "Jump" and "JumpLeg", crouch depth, upper-body overlays for aiming and reloading).
// Rest pose: standing straight, arms hanging, facing +z; every bone's rest rotation is the
// identity, limbs hang along -y, the spine rises along +y.
// Angles: positive pitch swings a hanging limb backwards and leans the spine forwards;
// positive yaw turns right; positive roll swings a hanging limb towards +x (the right).
// Pure functions plus a table of state poses; main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/math/vec.h"

namespace sky {

enum class HumanBone : int {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  RightUpperArm,
  RightLowerArm,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
};
inline constexpr int kHumanBoneCount = 15;
inline constexpr int BoneIndex(HumanBone b) { return static_cast<int>(b); }
// The bone's object name in a built skeleton ("Body" for the hips: the body anchor).
const char* HumanBoneName(HumanBone bone);

struct HumanPose {
  std::array<Vec3, kHumanBoneCount> euler{};  // local rotation off rest, degrees (pitch, yaw, roll)
  Vec3 hipsOffset;                            // hips off their rest position, metres, character axes

  Vec3& operator[](HumanBone b) { return euler[static_cast<size_t>(b)]; }
  const Vec3& operator[](HumanBone b) const { return euler[static_cast<size_t>(b)]; }
};

// What the poses read from the Animator (already smoothed where it matters).
struct HumanPoseInputs {
  float forward = 0;     // "Forward", 0..1 (0.5 walk, 1 run)
  float turn = 0;        // "Turn", radians of turn still to make (-pi..pi)
  float jump = 0;        // "Jump", vertical speed m/s while airborne
  float jumpLeg = 0;     // "JumpLeg", -1..1: which leg leads a jump
  float crouch = 0;      // crouch depth 0..1 (the rig eases "Crouch" into it)
  float gaitPhase = 0;   // walk-cycle phase 0..1 (left foot plants at 0, right at 0.5)
  bool aimRifle = false; // "isShooting" / "isShooter"
  bool aimPistol = false;  // "isPistol"
  bool reloading = false;  // "isReloading"
};

// t: the state's time within one play (0..1; loops wrap, one-shots hold at 1).
using HumanPoseFunction = std::function<HumanPose(float t, const HumanPoseInputs& in)>;

// The pose for a state by name ("Grounded", "Airborne", "Crouching", "Punch", "Kick",
// "Kick2", "Dance", "Swim", "Drive Car" and its "Car ..." steps, "Drive Bike" and its
// "Bike ..." steps, "Bicep", "Weight", "Running", "Fall", "Attack"); an unknown state
// poses as "Grounded". Aiming and reloading overlays apply to the on-foot states.
HumanPose PoseForState(const std::string& state, float t, const HumanPoseInputs& in);
// Adds or replaces the pose of a state (content's own states).
void RegisterHumanPose(const std::string& state, HumanPoseFunction pose);
bool HasHumanPose(const std::string& state);

// The building blocks, for tests and content.
HumanPose LocomotionPose(float phase, float forward, float turn, float crouch);
HumanPose AirbornePose(float jump, float jumpLeg, float forward);
HumanPose SeatedPose(bool bike);

}  // namespace sky
