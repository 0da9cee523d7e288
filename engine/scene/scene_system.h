// Engine modules that take part in the frame (input, physics, navigation, animation,
// rendering, the overlay) implement SceneSystem and are added to the Scene. Each hook is
// one stage of the frame; within a stage systems run in the order they were added. The
// stages themselves never depend on that order: every system's animation runs before any
// system's effects, so a system added late (the animation system joins when the first
// Animator is enabled) still poses bones before anything reads them.
#pragma once

namespace sky {

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // First in the frame: gather input.
  virtual void OnInput() {}
  // Once per fixed step, after the components' physics-step calls: step the world,
  // move agents, deliver trigger and contact events.
  virtual void OnPhysicsStep(float /*step*/) {}
  // After the late per-frame calls: animation poses bones.
  virtual void OnAnimate(float /*deltaTime*/) {}
  // Then what follows placements reads this frame's poses: particles, trails, the
  // positions of sound sources and the listener.
  virtual void OnEffects(float /*deltaTime*/) {}
  // Then rendering.
  virtual void OnRender() {}
  // After the components' overlay calls: draw what they asked for.
  virtual void OnOverlay() {}
  // The loaded scene's objects are about to go (a scene switch or shutdown).
  virtual void OnSceneUnloading() {}
};

}  // namespace sky
