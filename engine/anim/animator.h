// The animation controller on a character: bool, float, int and trigger parameters by
// name, and the current state of its controller's state machine (layer 0 only) with its
// normalized time (0 at the start of a play, 1 at its end; loops go on counting). Content
// gives it an AnimatorController; game code sets parameters and may Play a state. Rigs
// read the state, its time and the parameters to pose the body.
//
// Animators advance in the scene's animation stage (after the late per-frame calls),
// through the AnimationSystem, which each Animator adds to its scene when it is first
// enabled. There, in order: the state's time moves on by frame time x speed x the state's
// rate; events passed on the way fire; then the first transition whose conditions hold
// switches the state (the new one starts at normalized time 0, triggers it used are
// consumed). At most one transition per frame. A Play from any call takes effect at once:
// the next query shows the new state at the asked time.
//
// Events call handlers by name: the listeners added with AddEventListener, then the named
// message (SendMessage) to every component of the Animator's object that answers it.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/scene/component.h"

namespace sky {

struct AnimatorStateInfo {
  std::string name;          // empty without a state
  float normalizedTime = 0;  // 0 at start, 1 at the end of one play; loops count on
  float length = 0;          // seconds of one play at speed 1
  bool loop = false;
  bool IsName(const std::string& stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component {
 public:
  float speed = 1.0f;            // play-rate multiplier of every state (the motor's animSpeedMultiplier)
  bool applyRootMotion = false;  // let the states' root motion move the object

  // Takes a controller: its parameters at their defaults, its default state from time 0.
  void SetController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& controller() const { return controller_; }

  // --- parameters (a name the controller doesn't declare is added, with one warning) ---
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  // Follows `value` smoothly: reaches it in roughly `dampTime` seconds of `deltaTime` steps.
  void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  // Set until a transition uses it or ResetTrigger clears it.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // --- states (layer 0; other layers log a warning and do nothing) ---
  // Jumps to the state at `normalizedTime` at once, without a cross-fade. Playing the
  // current state restarts it. An unknown state logs a warning and changes nothing.
  void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);
  // As Play, with the pose blending from the old state over `duration` seconds.
  void CrossFade(const std::string& stateName, float duration, int layer = 0, float normalizedTime = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  const std::string& currentStateName() const;
  float normalizedTime() const { return time_; }
  bool IsName(const std::string& stateName) const;
  // The state before the last switch and how far the cross-fade has gone (1: done), for rigs.
  const std::string& previousStateName() const;
  float previousNormalizedTime() const { return previousTime_; }
  float blendWeight() const { return blend_; }

  // --- events ---
  // Calls `functionName` when `state`'s normalized time passes `time` (0..1, each loop);
  // adds to the controller's own events.
  void AddEvent(const std::string& state, float time, const std::string& functionName);
  void AddEventListener(const std::string& functionName, std::function<void()> handler);

  // Moves the machine on by `deltaTime` seconds (the animation stage calls it).
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Value {
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float value = 0;
    float dampVelocity = 0;
  };
  Value* Param(const std::string& name, AnimatorParameterType type);
  const Value* FindParam(const std::string& name) const;
  bool ConditionHolds(const AnimatorCondition& c, const Value* v) const;
  bool TransitionReady(const AnimatorTransition& t, const Value* const* values) const;
  void ResolveConditions();
  void Enter(const AnimatorState* state, float normalizedTime, float fade);
  void FireEvents(float from, float to);
  void Dispatch(const std::string& functionName);
  float Rate() const;

  AnimatorControllerPtr controller_;
  std::unordered_map<std::string, Value> params_;
  std::vector<std::string> warned_;  // undeclared names already reported
  // The parameter each transition condition reads, all transitions' conditions in order
  // (null: not declared), and where each transition's run of them starts. Looked up once
  // rather than by name every frame; made again when a parameter is added.
  std::vector<const Value*> conditionValues_;
  std::vector<size_t> conditionStart_;
  bool conditionsResolved_ = false;
  const AnimatorState* state_ = nullptr;
  const AnimatorState* previous_ = nullptr;
  float time_ = 0;
  float previousTime_ = 0;
  float blend_ = 1;
  float fadeDuration_ = 0;
  bool entered_ = false;    // the state began since the last Advance: events at its start time fire
  uint64_t generation_ = 0; // counts state switches (an event handler may Play)
  std::vector<AnimationEvent> events_;
  std::unordered_multimap<std::string, std::function<void()>> listeners_;
};

}  // namespace sky
