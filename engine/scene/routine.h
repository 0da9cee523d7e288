// Timed routines: C++20 coroutines that a component starts and the scene polls once per
// frame. Inside one, `co_await WaitForSeconds(2)` waits game time, `WaitForSecondsRealtime`
// real time, `NextFrame()` one frame, `NextPhysicsStep()` one physics step and
// `WaitUntil(pred)` until a condition holds. A wait never resumes in the frame that began
// it. Routines stop when their object is hidden or destroyed. Main thread only.
//
//   sky::Routine Blink() {
//     for (;;) { light->enabled = !light->enabled; co_await sky::WaitForSeconds(0.5f); }
//   }
//   StartRoutine(Blink());
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace sky {

// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, Frame, PhysicsStep, Condition };
  Kind kind = Kind::None;
  double until = 0;          // seconds of game or real time
  int64_t startFrame = 0;    // the frame in which the wait began
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  const RoutineWait& wait() const { return handle_.promise().wait; }
  // Runs the routine to its next wait (or its end).
  void Resume();
  // True when the wait it sits in is over (physics-step waits are resumed by the physics stage).
  bool ReadyToResume(int64_t frame, double gameTime, double realTime) const;

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter WaitForSeconds(float seconds);
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter NextPhysicsStep();
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace sky
