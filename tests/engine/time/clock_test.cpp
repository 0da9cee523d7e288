// The frame clock: frame time clamp, the fixed physics step count, time scale and what
// frame time reads inside a physics step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/time/time.h"

namespace sky {
namespace {

class Clock : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }
};

TEST_F(Clock, SixtyFramesOfOneSixtiethMakeExactlyFiftyPhysicsSteps) {
  int steps = 0;
  for (int i = 0; i < 60; ++i) steps += Time::BeginFrame(1.0 / 60.0);
  EXPECT_EQ(steps, 50);
  EXPECT_NEAR(Time::time(), 1.0, 1e-9);
  EXPECT_EQ(Time::frameCount(), 60);
  // And it does not drift over a long run: ten minutes, 30000 steps.
  for (int i = 0; i < 60 * 599; ++i) steps += Time::BeginFrame(1.0 / 60.0);
  EXPECT_EQ(steps, 30000);
}

TEST_F(Clock, StepsComeWhenTheirTimeIsDueAndTheRestCarriesOver) {
  EXPECT_EQ(Time::BeginFrame(0.04), 2);
  EXPECT_EQ(Time::BeginFrame(0.01), 0);
  EXPECT_EQ(Time::BeginFrame(0.01), 1);
  EXPECT_EQ(Time::BeginFrame(0.05), 2);  // 0.05 + 0 carried: 2 steps, 0.01 left
  EXPECT_EQ(Time::BeginFrame(0.01), 1);
}

TEST_F(Clock, FrameTimeIsClampedAtAThirdOfASecond) {
  int steps = Time::BeginFrame(2.0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_NEAR(Time::time(), 1.0 / 3.0, 1e-6);
  EXPECT_EQ(steps, 16);
  // Real time is not clamped: it is what the wall clock did.
  EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-9);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
  // Faster than real time the clamp still holds for frame time.
  Time::setTimeScale(2.0f);
  Time::BeginFrame(0.3);
  EXPECT_LE(Time::deltaTime(), 1.0f / 3.0f + 1e-6f);
}

TEST_F(Clock, TimeScaleZeroStopsGameTimeAndPhysicsButNotRealTime) {
  Time::BeginFrame(1.0 / 60.0);
  double before = Time::time();
  Time::setTimeScale(0.0f);
  int steps = 0;
  for (int i = 0; i < 120; ++i) steps += Time::BeginFrame(1.0 / 60.0);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(Time::time(), before);
  EXPECT_NEAR(Time::unscaledTime(), 121.0 / 60.0, 1e-9);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-7f);
  EXPECT_EQ(Time::frameCount(), 121);
  // Back to full speed, game time picks up where it stopped.
  Time::setTimeScale(1.0f);
  Time::BeginFrame(0.5);
  EXPECT_NEAR(Time::time(), before + 1.0 / 3.0, 1e-6);
}

TEST_F(Clock, HalfSpeedHalvesFrameTimeAndPhysicsSteps) {
  Time::setTimeScale(0.5f);
  int steps = 0;
  for (int i = 0; i < 60; ++i) steps += Time::BeginFrame(1.0 / 60.0);
  EXPECT_EQ(steps, 25);
  EXPECT_NEAR(Time::deltaTime(), 1.0f / 120.0f, 1e-7f);
  EXPECT_NEAR(Time::time(), 0.5, 1e-9);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-9);
}

TEST_F(Clock, BadTimeScalesAndFrameLengthsReadAsZero) {
  Time::setTimeScale(-1.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::setTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::setTimeScale(1.0f);
  EXPECT_EQ(Time::BeginFrame(-1.0), 0);
  EXPECT_EQ(Time::BeginFrame(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(Time::time(), 0.0);
  EXPECT_FALSE(std::isnan(Time::unscaledTime()));
}

TEST_F(Clock, FrameTimeInsideAPhysicsStepIsTheStep) {
  Time::BeginFrame(0.05);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  Time::SetInPhysicsStep(true);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::kPhysicsStep);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_EQ(Time::physicsStepCount(), 1);
  Time::SetInPhysicsStep(false);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  // At half speed the step keeps its length; there are just fewer of them.
  Time::setTimeScale(0.5f);
  Time::BeginFrame(0.05);
  Time::SetInPhysicsStep(true);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
  Time::SetInPhysicsStep(false);
  EXPECT_EQ(Time::physicsStepCount(), 2);
}

TEST_F(Clock, TimeSinceLevelLoadCountsFromTheMark) {
  Time::BeginFrame(0.25);
  Time::MarkLevelLoaded();
  Time::BeginFrame(0.1);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.1, 1e-9);
  EXPECT_NEAR(Time::time(), 0.35, 1e-9);
  Time::Reset();
  EXPECT_EQ(Time::time(), 0.0);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace sky
