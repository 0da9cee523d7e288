// Game and real time as the components read them. The frame loop advances the clock once
// per frame; inside a physics-step call `deltaTime()` is the fixed step. Main thread only.
#pragma once

#include <cstdint>

namespace sky {

class Time {
 public:
  // Frame time in seconds of game time (the fixed step inside physics-step calls).
  static float deltaTime() { return s_.inPhysicsStep ? s_.fixedDeltaTime : s_.deltaTime; }
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  // Game time since start, seconds; stands still at time scale 0.
  static double time() { return s_.time; }
  // Real time since start, seconds; goes on at time scale 0.
  static double unscaledTime() { return s_.unscaledTime; }
  static double timeSinceLevelLoad() { return s_.time - s_.levelLoadTime; }
  static float timeScale() { return s_.timeScale; }
  // 0 freezes game time (no physics steps, frame time 0); negative or NaN values read as
  // 0, and the scale is capped at kMaxTimeScale.
  static void setTimeScale(float scale) {
    s_.timeScale = scale > 0 ? (scale < kMaxTimeScale ? scale : kMaxTimeScale) : 0.0f;
  }
  static int64_t frameCount() { return s_.frameCount; }
  // Physics steps taken since start.
  static int64_t physicsStepCount() { return s_.physicsSteps; }

  // Frame time (real time times the time scale) is clamped to this many seconds, so a
  // stall or a fast time scale never floods a frame with physics steps.
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;
  static constexpr float kMaxTimeScale = 100.0f;
  // A due time counts as reached this close before it: delays are floats (0.1f is a hair
  // over 0.1 s) and must not cost a whole frame.
  static constexpr double kDueTolerance = 1e-5;
  static constexpr float kPhysicsStep = 0.02f;

  // --- driven by the frame loop ---
  // Starts a new frame after `realDelta` seconds of real time; returns how many fixed
  // physics steps the frame owes.
  static int BeginFrame(double realDelta);
  static void SetInPhysicsStep(bool inside) {
    if (inside && !s_.inPhysicsStep) ++s_.physicsSteps;
    s_.inPhysicsStep = inside;
  }
  static void MarkLevelLoaded() { s_.levelLoadTime = s_.time; }
  // Back to the state of a fresh process (tests and the start of a run).
  static void Reset();

 private:
  struct State {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = kPhysicsStep;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double levelLoadTime = 0;
    double physicsAccumulator = 0;
    int64_t frameCount = 0;
    int64_t physicsSteps = 0;
    bool inPhysicsStep = false;
  };
  static State s_;
};

}  // namespace sky
