// Engine modules that take part in the frame (input, physics, navigation, animation,
// rendering, the overlay) implement SceneSystem and are added to the Scene. Each hook is
// one stage of the frame; systems run in the order they were added.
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
  // After the late per-frame calls: animation, then rendering.
  virtual void OnAnimate(float /*deltaTime*/) {}
  virtual void OnRender() {}
  // After the components' overlay calls: draw what they asked for.
  virtual void OnOverlay() {}
  // The loaded scene's objects are about to go (a scene switch or shutdown).
  virtual void OnSceneUnloading() {}
};

}  // namespace sky
