/*
 * Resumes suspended coroutines and builds the waits they suspend on. Each wait function fills a
 * RoutineWait with its kind, deadline or condition, and starting frame; co_await moves it into the
 * promise, where ReadyToResume tests it against the clocks passed in.
 */
#include "engine/scene/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/time/time.h"

namespace sky {

void Routine::promise_type::unhandled_exception() {
  log::Error("a timed routine threw an exception; the game cannot continue");
  std::terminate();
}

void Routine::Resume() {
  if (done()) return;
  // Cleared before resuming, because the routine stores its next wait in this same field while it
  // runs.
  handle_.promise().wait = {};
  handle_.resume();
}

bool Routine::ReadyToResume(int64_t frame, double gameTime, double realTime) const {
  if (done()) return false;
  const RoutineWait& w = handle_.promise().wait;
  // A wait begun in frame 10 is first considered in frame 11, even if its time is zero or its
  // condition already holds.
  if (frame <= w.startFrame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Frame: return true;
    case RoutineWait::Kind::GameTime: return gameTime + Time::kDueTolerance >= w.until;
    case RoutineWait::Kind::RealTime: return realTime + Time::kDueTolerance >= w.until;
    case RoutineWait::Kind::PhysicsStep: return false;
    case RoutineWait::Kind::Condition: return !w.condition || w.condition();
  }
  return false;
}

namespace {
detail::WaitAwaiter Make(RoutineWait::Kind kind, double until) {
  RoutineWait w;
  w.kind = kind;
  w.until = until;
  w.startFrame = Time::frameCount();
  return {std::move(w)};
}
}  // namespace

// The deadline is fixed when the wait is made: at game time 3.0, a wait of 0.5 is due at 3.5.
detail::WaitAwaiter WaitForSeconds(float seconds) { return Make(RoutineWait::Kind::GameTime, Time::time() + seconds); }
detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return Make(RoutineWait::Kind::RealTime, Time::unscaledTime() + seconds);
}
detail::WaitAwaiter NextFrame() { return Make(RoutineWait::Kind::Frame, 0); }
detail::WaitAwaiter NextPhysicsStep() {
  // Resumes after the next physics step, which may come in the same frame; `until` holds
  // the step count at the wait.
  auto a = Make(RoutineWait::Kind::PhysicsStep, static_cast<double>(Time::physicsStepCount()));
  a.wait.startFrame = -1;
  return a;
}
detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  auto a = Make(RoutineWait::Kind::Condition, 0);
  a.wait.condition = std::move(condition);
  return a;
}

}  // namespace sky
