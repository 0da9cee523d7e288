// Head-look: bends a character's neck and spine chains towards a look target, on top of
// the pose the rig wrote this frame. Each BendingSegment is a chain of bones from
// `firstTransform` down the hierarchy to `lastTransform`; it follows the target's
// horizontal and vertical angle (seen from the character's forward) past a threshold, by a
// share of it, never lagging more than `maxAngleDifference` behind and never bending more
// than `maxBendingAngle`, at `responsiveness` per second, spread evenly over its bones.
// NonAffectedJoints (arms hanging off the chest) keep part of their unbent rotation.
//
// The game switches it with `enabled` (off at death and while swimming). Runs in the
// animation stage after the rigs (a PoseComponent). Sits on the character root (whose
// forward and up are the references). Main thread only.
#pragma once

#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky {

struct BendingSegment {
  Ref<GameObject> firstTransform;         // first bone of the chain (nearest the hips)
  Ref<GameObject> lastTransform;          // last bone of the chain (the head), below the first
  float thresholdAngleDifference = 0;     // angle difference below which the chain does not react, degrees
  float bendingMultiplier = 0.6f;         // share of the look angle this chain takes
  float maxAngleDifference = 30;          // largest angle difference followed, degrees
  float maxBendingAngle = 80;             // largest bend, degrees
  float responsiveness = 5;               // follow rate, per second

  // Run time.
  float angleH = 0;                       // current horizontal bend, degrees (+ towards the right)
  float angleV = 0;                       // current vertical bend, degrees (+ up)
  Vec3 dirUp;                             // the chain's up in its parent's space
  Vec3 referenceLookDir;                  // the character's forward in the chain parent's space
  Vec3 referenceUpDir;                    // the character's up in the chain parent's space
  int chainLength = 0;                    // bones from first to last, both included
  std::vector<Quat> origRotations;        // rest local rotations of the chain's bones
};

struct NonAffectedJoints {
  Ref<GameObject> joint;  // a bone whose rotation is partly kept out of the bending
  float effect = 0;       // 0: bends with its parent; 1: keeps its unbent world rotation
};

class HeadLookController : public PoseComponent {
 public:
  std::vector<BendingSegment> segments;
  std::vector<NonAffectedJoints> nonAffectedJoints;
  Vec3 headLookVector = Vec3::forward();  // the character's look direction, own axes
  Vec3 headUpVector = Vec3::up();         // the character's up, own axes
  Vec3 target;                            // world point to look at (when targetObject is empty)
  Ref<GameObject> targetObject;           // followed when set
  float effect = 1;                       // overall weight of the bending, 0..1
  bool hasTarget = false;                 // false: no target set; the chains straighten

  void SetTarget(Vec3 worldPoint) {
    target = worldPoint;
    hasTarget = true;
  }
  // Re-reads the chains (after the bones changed); Start does it once.
  void Setup();

  int poseOrder() const override { return 100; }
  void OnAnimate(float deltaTime) override;
  void Start() override;
  void OnDisable() override;

 private:
  struct Chain {
    std::vector<Ref<GameObject>> bones;  // first .. last
    std::vector<Quat> base;              // the local rotations before this frame's bend
    std::vector<Quat> written;           // what the bend wrote last frame
  };
  bool BuildChain(const BendingSegment& s, Chain& chain) const;
  void Bend(BendingSegment& s, Chain& chain, float deltaTime);
  void Restore();

  std::vector<Chain> chains_;
  bool setUp_ = false;
  Ref<HumanoidRig> rig_;       // the rig posing the bones, when it sits beside
  uint64_t rigPosesSeen_ = 0;  // its pose count at the last bend
};

}  // namespace sky
