/*
 * Keeps the lists of enabled animators and poses and runs them in two passes per step, animators
 * first, so that poses see this frame's animation state. Components join and leave through their
 * lifecycle hooks, even in the middle of a step. Each pass walks a copy of its list, and a counter
 * of departures tells it when a copied entry may have gone.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/scene/scene.h"

namespace sky {

void PoseComponent::OnEnable() {
  AnimationSystem::AttachTo(scene());
  AnimationSystem::Get().Join(this);
}
void PoseComponent::OnDisable() { AnimationSystem::Get().Leave(this); }
// A component that was disabled first has already left; the second Leave then erases nothing.
void PoseComponent::OnDestroy() { AnimationSystem::Get().Leave(this); }

AnimationSystem& AnimationSystem::Get() {
  static AnimationSystem system;
  return system;
}

void AnimationSystem::AttachTo(Scene& scene) { scene.AddSystem(&Get()); }

void AnimationSystem::OnAnimate(float deltaTime) { Step(deltaTime); }

void AnimationSystem::Step(float deltaTime) {
  // Copies: a handler may enable or disable animators and poses. Nothing is freed inside
  // the stage (destruction waits for the frame's end), so the copies stay valid; members
  // that left on the way are skipped (looked for only once someone has left).
  const bool nested = stepping_;
  stepping_ = true;
  std::vector<Animator*> ownAnimators;
  std::vector<PoseComponent*> ownPoses;
  std::vector<Animator*>& animators = nested ? ownAnimators : animatorPass_;
  std::vector<PoseComponent*>& poses = nested ? ownPoses : posePass_;
  animators.assign(animators_.begin(), animators_.end());
  const uint64_t leavesBefore = leaves_;
  for (Animator* a : animators)
    if (leaves_ == leavesBefore || std::find(animators_.begin(), animators_.end(), a) != animators_.end())
      a->Advance(deltaTime);
  // Sorted after the animators ran, so a pose enabled by an animator's event handler still runs in
  // this step. The stable sort keeps joining order among equal poseOrder values.
  if (!posesSorted_) {
    std::stable_sort(poses_.begin(), poses_.end(),
                     [](const PoseComponent* x, const PoseComponent* y) { return x->poseOrder() < y->poseOrder(); });
    posesSorted_ = true;
  }
  poses.assign(poses_.begin(), poses_.end());
  const uint64_t poseLeavesBefore = leaves_;
  for (PoseComponent* p : poses)
    if (leaves_ == poseLeavesBefore || std::find(poses_.begin(), poses_.end(), p) != poses_.end())
      p->OnAnimate(deltaTime);
  // A nested step must leave the flag set, or the next nested one would overwrite the vectors the
  // outer pass is still walking.
  stepping_ = nested;
}

void AnimationSystem::Join(Animator* animator) {
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}
void AnimationSystem::Leave(Animator* animator) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), animator), animators_.end());
  ++leaves_;
}
void AnimationSystem::Join(PoseComponent* pose) {
  if (std::find(poses_.begin(), poses_.end(), pose) != poses_.end()) return;
  poses_.push_back(pose);
  posesSorted_ = false;
}
void AnimationSystem::Leave(PoseComponent* pose) {
  poses_.erase(std::remove(poses_.begin(), poses_.end(), pose), poses_.end());
  ++leaves_;
}

}  // namespace sky
