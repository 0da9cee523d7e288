// The scene's animation stage: after the late per-frame calls, every running Animator
// advances (in the order they were enabled), then every running PoseComponent poses its
// bones from them (by `poseOrder`, lower first: rigs, then head-look on top). One shared
// system serves the scene in use; Animators and PoseComponents add it to their scene when
// they are enabled, so nothing has to wire it. Tests may call Step directly.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_system.h"

namespace sky {

class Animator;
class Scene;

// A component that writes bone placements in the animation stage.
// Subclasses that override OnEnable or OnDisable call the base.
class PoseComponent : public Component {
 public:
  // Lower runs first within the stage (rigs 0, head-look 100).
  virtual int poseOrder() const { return 0; }
  virtual void OnAnimate(float deltaTime) = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class AnimationSystem : public SceneSystem {
 public:
  static AnimationSystem& Get();
  // Adds the shared system to `scene` once.
  static void AttachTo(Scene& scene);

  void OnAnimate(float deltaTime) override;
  // Advances every running Animator, then poses every running PoseComponent.
  void Step(float deltaTime);

  // Membership (the components call these from their enable and disable hooks).
  void Join(Animator* animator);
  void Leave(Animator* animator);
  void Join(PoseComponent* pose);
  void Leave(PoseComponent* pose);

  size_t animatorCount() const { return animators_.size(); }
  size_t poseCount() const { return poses_.size(); }

 private:
  std::vector<Animator*> animators_;
  std::vector<PoseComponent*> poses_;
  bool posesSorted_ = true;
  uint64_t leaves_ = 0;  // counts members leaving: none left during a pass, none to look for
  // The pass's copies, kept between frames (a nested Step makes its own).
  std::vector<Animator*> animatorPass_;
  std::vector<PoseComponent*> posePass_;
  bool stepping_ = false;
};

}  // namespace sky
