/*
 * Looks states and parameters up by name with a linear scan, and appends parts to a controller
 * under construction.
 */
#include "engine/anim/animator_controller.h"

namespace sky {

// The result points into `states`, so a later AddState may reallocate the vector and leave it
// dangling: finish building first. Of duplicate names, the first added wins.
const AnimatorState* AnimatorController::FindState(const std::string& stateName) const {
  for (const auto& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& parameterName) const {
  for (const auto& p : parameters)
    if (p.name == parameterName) return &p;
  return nullptr;
}

AnimatorController& AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type,
                                                     float defaultValue) {
  parameters.push_back({std::move(parameterName), type, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::AddState(AnimatorState state) {
  states.push_back(std::move(state));
  return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
  transitions.push_back(std::move(transition));
  return *this;
}

}  // namespace sky
