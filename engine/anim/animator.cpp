/*
 * Plays one state of a controller at a time and moves between states by transitions or direct
 * calls. Advance drives each frame: it moves the state's time, fires the events passed on the way,
 * raises the fade, applies root motion, then takes at most one transition. Every state switch goes
 * through Enter, which also bumps a generation counter so that event dispatch notices it. Times
 * inside a state are fractions of its length and are not wrapped, so 2.25 is a quarter into the
 * third loop.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace sky {

namespace {
// The name getters return references, so the no-state case needs a string that outlives the call.
const std::string kNoName;
constexpr float kEqualTolerance = 1e-4f;
// Loops passed in one frame past which events stop firing (a huge frame or a tiny state).
constexpr int kMaxEventLoops = 4;
}  // namespace

void Animator::SetController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  // Cached condition values point into params_, so clearing it must also drop the resolved flag.
  params_.clear();
  conditionsResolved_ = false;
  warned_.clear();
  // The state pointers belong to the old controller. With both null, the Enter below has nothing
  // to fade from and starts at full blend.
  state_ = previous_ = nullptr;
  time_ = previousTime_ = 0;
  blend_ = 1;
  if (!controller_) return;
  for (const auto& p : controller_->parameters) params_[p.name] = {p.type, p.defaultValue, 0};
  const AnimatorState* first = controller_->defaultState.empty() ? nullptr : controller_->FindState(controller_->defaultState);
  if (!first && !controller_->defaultState.empty())
    log::Warning("animation controller \"" + controller_->name + "\" has no default state \"" +
                 controller_->defaultState + "\"; using its first state");
  if (!first && !controller_->states.empty()) first = &controller_->states.front();
  Enter(first, 0, 0);
}

// ---------------------------------------------------------------- parameters

Animator::Value* Animator::Param(const std::string& name, AnimatorParameterType type) {
  auto it = params_.find(name);
  if (it == params_.end()) {
    if (controller_ && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
      warned_.push_back(name);
      log::Warning("animation controller \"" + controller_->name + "\" has no parameter \"" + name + "\"; added");
    }
    // The type given here counts only for a new parameter; an existing one keeps its own, so
    // SetTrigger on a Bool is not reset by a transition.
    it = params_.emplace(name, Value{type, 0, 0}).first;
    // A condition on this name may have been resolved to null before it existed.
    conditionsResolved_ = false;
  }
  return &it->second;
}

const Animator::Value* Animator::FindParam(const std::string& name) const {
  auto it = params_.find(name);
  return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetBool(const std::string& name, bool value) { Param(name, AnimatorParameterType::Bool)->value = value ? 1.0f : 0.0f; }
bool Animator::GetBool(const std::string& name) const {
  const Value* v = FindParam(name);
  return v && v->value != 0;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (!std::isfinite(value)) {
    log::Warning("Animator.SetFloat(\"" + name + "\") got a value that is not a number; kept the old one");
    return;
  }
  Value* v = Param(name, AnimatorParameterType::Float);
  v->value = value;
  // A later damped call then starts from rest instead of with leftover velocity.
  v->dampVelocity = 0;
}

void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
  if (!std::isfinite(value)) {
    // The plain overload logs the warning and keeps the old value.
    SetFloat(name, value);
    return;
  }
  Value* v = Param(name, AnimatorParameterType::Float);
  if (dampTime <= 0 || deltaTime <= 0) {
    // No damping time means snap to the target; no elapsed time alone leaves the value as it is.
    if (dampTime <= 0) v->value = value;
    return;
  }
  v->value = SmoothDamp(v->value, value, v->dampVelocity, dampTime, deltaTime);
}

float Animator::GetFloat(const std::string& name) const {
  const Value* v = FindParam(name);
  return v ? v->value : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
  Param(name, AnimatorParameterType::Int)->value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
  const Value* v = FindParam(name);
  return v ? static_cast<int>(std::lround(v->value)) : 0;
}

void Animator::SetTrigger(const std::string& name) { Param(name, AnimatorParameterType::Trigger)->value = 1; }
void Animator::ResetTrigger(const std::string& name) {
  auto it = params_.find(name);
  if (it != params_.end()) it->second.value = 0;
}
bool Animator::GetTrigger(const std::string& name) const { return GetBool(name); }
bool Animator::HasParameter(const std::string& name) const { return params_.count(name) != 0; }

// ---------------------------------------------------------------- states

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  CrossFade(stateName, 0, layer, normalizedTime);
}

void Animator::CrossFade(const std::string& stateName, float duration, int layer, float normalizedTime) {
  // Layer -1 is accepted as well as 0; both mean the single layer.
  if (layer != 0 && layer != -1) {
    log::Warning("Animator on \"" + name() + "\" has only layer 0; Play(\"" + stateName + "\") on layer " +
                 std::to_string(layer) + " ignored");
    return;
  }
  const AnimatorState* s = controller_ ? controller_->FindState(stateName) : nullptr;
  if (!s) {
    log::Warning("Animator on \"" + name() + "\" has no state \"" + stateName + "\" to play");
    return;
  }
  if (!std::isfinite(normalizedTime)) normalizedTime = 0;
  Enter(s, normalizedTime, duration);
}

void Animator::Enter(const AnimatorState* state, float normalizedTime, float fade) {
  // Kept for the fade: the outgoing state and the time it had reached at the switch.
  previous_ = state_;
  previousTime_ = time_;
  state_ = state;
  time_ = normalizedTime;
  fadeDuration_ = fade > 0 ? fade : 0;
  // Without a fade or a state to fade from, the new state counts fully at once. Otherwise Advance
  // raises the blend: a 0.25 s fade at 0.1 s a frame gives 0.4, 0.8, then 1.
  blend_ = fadeDuration_ > 0 && previous_ ? 0.0f : 1.0f;
  entered_ = true;
  ++generation_;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer != 0 || !state_) return info;
  info.name = state_->name;
  info.normalizedTime = time_;
  info.length = state_->length;
  info.loop = state_->loop;
  return info;
}

const std::string& Animator::currentStateName() const { return state_ ? state_->name : kNoName; }
const std::string& Animator::previousStateName() const { return previous_ ? previous_->name : kNoName; }
bool Animator::IsName(const std::string& stateName) const { return state_ && state_->name == stateName; }

// ---------------------------------------------------------------- events

void Animator::AddEvent(const std::string& state, float time, const std::string& functionName) {
  if (!std::isfinite(time)) time = 0;
  // A fraction of the state's length, in the same unit as the window FireEvents checks.
  events_.push_back({state, Clamp01(time), functionName});
}

void Animator::AddEventListener(const std::string& functionName, std::function<void()> handler) {
  if (handler) listeners_.emplace(functionName, std::move(handler));
}

void Animator::Dispatch(const std::string& functionName) {
  auto [begin, end] = listeners_.equal_range(functionName);
  // Copied before calling, because a handler may add listeners and disturb the range being walked.
  std::vector<std::function<void()>> calls;
  for (auto it = begin; it != end; ++it) calls.push_back(it->second);
  for (auto& call : calls) call();
  SendMessage(gameObject(), functionName);
}

void Animator::FireEvents(float from, float to) {
  // Time running backwards, from a negative rate, fires nothing.
  if (!state_ || to < from) return;
  // A window normally excludes its start, which the window before included as its end. Right after
  // entering there was none before, so an event at exactly the start time fires too.
  const bool first = entered_;
  const uint64_t generation = generation_;
  const std::string stateName = state_->name;
  const bool loop = state_->loop;
  std::vector<const AnimationEvent*> due;
  auto collect = [&](const std::vector<AnimationEvent>& list) {
    for (const auto& e : list) {
      if (e.state != stateName) continue;
      if (!loop) {
        if ((first ? e.time >= from : e.time > from) && e.time <= to) due.push_back(&e);
        continue;
      }
      // Every loop k where k + time lies in the window.
      const float k0 = std::floor(from);
      for (int k = 0; k <= kMaxEventLoops; ++k) {
        const float at = k0 + static_cast<float>(k) + e.time;
        if (at > to) break;
        if (first ? at >= from : at > from) due.push_back(&e);
      }
    }
  };
  if (controller_) collect(controller_->events);
  collect(events_);
  // Names are copied because a handler may add events or replace the controller, which would leave
  // the pointers in due dangling.
  std::vector<std::string> names;
  for (const AnimationEvent* e : due) names.push_back(e->functionName);
  for (const std::string& n : names) {
    if (generation != generation_) break;  // a handler switched the state
    Dispatch(n);
  }
}

// ---------------------------------------------------------------- transitions

void Animator::ResolveConditions() {
  // Flattens the conditions of all transitions into one array, with the offset of each
  // transition's first: 2, 0 and 1 conditions give starts 0, 2, 2. This saves name lookups every
  // frame.
  conditionValues_.clear();
  conditionStart_.clear();
  for (const auto& t : controller_->transitions) {
    conditionStart_.push_back(conditionValues_.size());
    for (const auto& c : t.conditions) conditionValues_.push_back(FindParam(c.parameter));
  }
  conditionsResolved_ = true;
}

bool Animator::ConditionHolds(const AnimatorCondition& c, const Value* v) const {
  // A parameter that does not exist reads as 0, so IfNot holds for it and If does not.
  const float value = v ? v->value : 0.0f;
  switch (c.mode) {
    case ConditionMode::If: return value != 0;
    case ConditionMode::IfNot: return value == 0;
    case ConditionMode::Greater: return value > c.threshold;
    case ConditionMode::Less: return value < c.threshold;
    case ConditionMode::Equals: return std::fabs(value - c.threshold) <= kEqualTolerance;
    case ConditionMode::NotEqual: return std::fabs(value - c.threshold) > kEqualTolerance;
  }
  return false;
}

bool Animator::TransitionReady(const AnimatorTransition& t, const Value* const* values) const {
  // As time_ runs on past 1 in a looping state, an exit time of 0.9 is not missed when a frame
  // steps over it, and later loops still satisfy it.
  if (t.hasExitTime && time_ < t.exitTime) return false;
  if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire every frame
  for (size_t i = 0; i < t.conditions.size(); ++i)
    if (!ConditionHolds(t.conditions[i], values[i])) return false;
  return true;
}

float Animator::Rate() const {
  if (!state_) return 0;
  float rate = state_->speed;
  // The parameter's sign is ignored: speed 0.5, scale 0.25 and a value of -2 give 1.0 before the
  // animator's own speed.
  if (!state_->speedParameter.empty()) rate += state_->speedParameterScale * std::fabs(GetFloat(state_->speedParameter));
  return rate * speed;
}

void Animator::Advance(float deltaTime) {
  // Written as a negation so that NaN is refused too. A zero step passes, so transitions are still
  // checked.
  if (!state_ || !(deltaTime >= 0)) return;
  // The floor keeps the division below finite for a state of zero length.
  const float length = state_->length > 1e-4f ? state_->length : 1e-4f;
  const float rate = Rate();
  const float from = time_;
  time_ += deltaTime * rate / length;
  FireEvents(from, time_);
  entered_ = false;
  // An event handler may have removed the controller, and the state with it.
  if (!state_) return;
  if (blend_ < 1) blend_ = fadeDuration_ > 0 ? std::min(1.0f, blend_ + deltaTime / fadeDuration_) : 1.0f;

  if (applyRootMotion && deltaTime > 0) {
    Transform& t = transform();
    const float scale = deltaTime * state_->speed * speed;
    // Moves along the facing from before this frame's turn, since the rotation comes after.
    if (state_->rootVelocity.sqrMagnitude() > 0) t.Translate(state_->rootVelocity * scale, Space::Self);
    if (state_->rootTurnRate != 0) t.Rotate(Vec3::up(), state_->rootTurnRate * scale, Space::World);
  }

  if (!controller_) return;
  const auto& transitions = controller_->transitions;
  // The size check catches transitions added to or removed from the controller since the last
  // resolve.
  if (!conditionsResolved_ || conditionStart_.size() != transitions.size()) ResolveConditions();
  const AnimatorTransition* chosen = nullptr;
  auto ready = [&](size_t i) { return TransitionReady(transitions[i], conditionValues_.data() + conditionStart_[i]); };
  // Transitions without a source state apply from any state and go first; within each group the
  // first ready one in list order wins.
  for (size_t i = 0; i < transitions.size() && !chosen; ++i) {
    const auto& t = transitions[i];
    if (t.from.empty() && (t.canTransitionToSelf || t.to != state_->name) && ready(i)) chosen = &t;
  }
  for (size_t i = 0; i < transitions.size() && !chosen; ++i)
    if (transitions[i].from == state_->name && ready(i)) chosen = &transitions[i];
  if (!chosen) return;
  const AnimatorState* next = controller_->FindState(chosen->to);
  if (!next) {
    log::Warning("animation controller \"" + controller_->name + "\": transition to unknown state \"" + chosen->to + "\"");
    return;
  }
  // Only triggers named by the chosen transition are used up, and only once its target is known to
  // exist; others stay set for later frames.
  for (const auto& c : chosen->conditions) {
    auto it = params_.find(c.parameter);
    if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0;
  }
  Enter(next, 0, chosen->duration);
}

// ---------------------------------------------------------------- lifecycle

void Animator::OnEnable() {
  AnimationSystem::AttachTo(scene());
  AnimationSystem::Get().Join(this);
}

// State, time and parameters are kept, so enabling again resumes where it stopped, though at the
// end of the system's order.
void Animator::OnDisable() { AnimationSystem::Get().Leave(this); }
void Animator::OnDestroy() { AnimationSystem::Get().Leave(this); }

}  // namespace sky
