/*
 * Hands a component's settings and path requests to the NavSystem it has joined, and reads back
 * the state that system writes into its private fields. OnEnable joins and OnDisable leaves, so
 * system_ is set only in between; outside that span setters just store values, and setDestination
 * and Warp refuse. Path flags change together through ClearPathState or inside the system's
 * planning.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/nav/nav_system.h"
#include "engine/scene/game_object.h"

namespace sky {

namespace {
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// NaN, infinite and negative input gives the fallback. The setters pass the current value, so
// setSpeed(-1) at 3.5 leaves 3.5.
float NonNegative(float v, float fallback) { return std::isfinite(v) && v >= 0 ? v : fallback; }
}  // namespace

NavMeshAgent::~NavMeshAgent() {
  // The system holds raw pointers to its agents, so this one must be off its list before the
  // memory goes.
  if (system_) system_->Leave(*this);
}

void NavMeshAgent::OnEnable() {
  if (NavSystem* s = NavSystem::active()) {
    s->Join(*this);
    return;
  }
  static bool warned = false;
  if (!warned) log::Warning("NavMeshAgent on " + gameObject().name() + ": no navigation system; agents stay still");
  warned = true;
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->Leave(*this);
  // Leave keeps the path flags, so they are cleared here; otherwise enabling again would resume
  // the old destination.
  ClearPathState();
  velocity_ = desiredVelocity_ = Vec3::zero();
}

void NavMeshAgent::OnDestroy() { OnDisable(); }

void NavMeshAgent::ClearPathState() {
  hasDestination_ = false;
  pending_ = false;
  holding_ = false;
  pathStatus_ = NavPathStatus::Invalid;
  remainingValid_ = false;
}

void NavMeshAgent::setSpeed(float metresPerSecond) {
  speed_ = NonNegative(metresPerSecond, speed_);
  if (system_) system_->RefreshParams(*this);
}

void NavMeshAgent::setAcceleration(float metresPerSecond2) {
  acceleration_ = NonNegative(metresPerSecond2, acceleration_);
  if (system_) system_->RefreshParams(*this);
}

void NavMeshAgent::setRadius(float metres) {
  if (std::isfinite(metres) && metres > 0) radius_ = metres;
  if (system_) system_->RefreshParams(*this);
}

void NavMeshAgent::setHeight(float metres) {
  if (std::isfinite(metres) && metres > 0) height_ = metres;
  if (system_) system_->RefreshParams(*this);
}

void NavMeshAgent::setAreaMask(NavAreaMask mask) {
  if (mask == areaMask_) return;
  areaMask_ = mask;
  if (!system_) return;
  system_->RefreshParams(*this);
  // A pending request is skipped because placement plans it anyway, with the filter for the new
  // mask.
  if (hasDestination_ && !pending_) system_->Plan(*this, requested_);
}

bool NavMeshAgent::setDestination(Vec3 target) {
  if (!isActiveAndEnabled() || !system_) {
    if (!warnedDisabled_)
      log::Warning("NavMeshAgent on " + gameObject().name() +
                   (isActiveAndEnabled() ? ": no navigation system; destination ignored"
                                         : ": destination set on a disabled agent is ignored"));
    warnedDisabled_ = true;
    return false;
  }
  if (!Finite(target)) {
    log::Warning("NavMeshAgent on " + gameObject().name() + ": destination is not a number; ignored");
    return false;
  }
  return system_->Plan(*this, target);
}

float NavMeshAgent::remainingDistance() const {
  if (!hasPath()) return std::numeric_limits<float>::infinity();
  if (holding_ || !system_) {
    // At rest at the end: within the arrival tolerance reads as there, so a stopping
    // distance of 0 is reached.
    const float d = Distance(position_, destination_);
    // Without snapping, a resting agent 3 cm from the end would read 0.03 and fail a test against
    // a stopping distance of 0.
    return d <= kArriveTolerance ? 0.0f : d;
  }
  // Measuring walks the whole corridor, so the result is kept until planning, a slide or the next
  // step clears the flag.
  if (!remainingValid_) {
    remainingCache_ = system_->RemainingDistance(*this);
    remainingValid_ = true;
  }
  return remainingCache_;
}

bool NavMeshAgent::hasPath() const { return hasDestination_ && !pending_; }

void NavMeshAgent::ResetPath() {
  if (system_)
    system_->ResetPath(*this);
  else
    ClearPathState();
}

bool NavMeshAgent::Warp(Vec3 position) {
  if (!isActiveAndEnabled() || !system_ || !Finite(position)) return false;
  return system_->Warp(*this, position);
}

}  // namespace sky
