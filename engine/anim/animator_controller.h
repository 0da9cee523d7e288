// The data of an animation controller: named parameters with defaults, states with their
// play length, and transitions between states chosen by parameter conditions (a small
// state machine on one layer). Content builds one controller per kind of character and
// shares it between every Animator that uses it; the Animator holds the run-time values.
// Plain data, no behaviour beyond lookups. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace sky {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0;  // floats and ints as numbers; bools and triggers as 0 or 1
};

// One test on a parameter. Bools and triggers use If / IfNot; floats and ints the others
// (Equals and NotEqual compare within 1e-4, for float status values such as 1..6).
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter{};
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorState {
  std::string name{};
  float length = 1.0f;  // seconds one play lasts at speed 1 (normalized time 0 -> 1)
  bool loop = true;     // loops go on past 1 (the whole part counts the loops)
  float speed = 1.0f;   // play rate of this state
  // Optional: the play rate also grows by `speedParameterScale` x |that float parameter|
  // (a gait that quickens with "Forward").
  std::string speedParameter{};
  float speedParameterScale = 0;
  // Moves the object while the Animator's applyRootMotion is on: velocity in the object's
  // own axes (m/s) and turn rate about its up axis (degrees/s).
  Vec3 rootVelocity{};
  float rootTurnRate = 0;
};

struct AnimatorTransition {
  std::string from{};  // source state; empty: from any state (checked before the state's own)
  std::string to{};
  std::vector<AnimatorCondition> conditions{};  // all must hold
  bool hasExitTime = false;                   // also wait for the source's normalized time
  float exitTime = 1.0f;                      // ... to reach this
  float duration = 0.15f;                     // cross-fade of the pose, seconds
  bool canTransitionToSelf = false;           // any-state transitions only
};

// Calls a handler by name when a state's normalized time passes `time` (each loop).
struct AnimationEvent {
  std::string state{};
  float time = 0;            // normalized time within one play, 0..1
  std::string functionName{};  // the handler: a named message to the Animator's object
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimationEvent> events;

  const AnimatorState* FindState(const std::string& stateName) const;
  const AnimatorParameter* FindParameter(const std::string& parameterName) const;

  // Building helpers (return *this for chaining).
  AnimatorController& AddParameter(std::string parameterName, AnimatorParameterType type, float defaultValue = 0);
  AnimatorController& AddState(AnimatorState state);
  AnimatorController& AddTransition(AnimatorTransition transition);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Condition shorthands for content: When("isDance"), WhenNot("OnGround"), Above("Forward", 0.1f).
inline AnimatorCondition When(std::string p) { return {std::move(p), ConditionMode::If, 0}; }
inline AnimatorCondition WhenNot(std::string p) { return {std::move(p), ConditionMode::IfNot, 0}; }
inline AnimatorCondition Above(std::string p, float v) { return {std::move(p), ConditionMode::Greater, v}; }
inline AnimatorCondition Below(std::string p, float v) { return {std::move(p), ConditionMode::Less, v}; }
inline AnimatorCondition Equal(std::string p, float v) { return {std::move(p), ConditionMode::Equals, v}; }

}  // namespace sky
