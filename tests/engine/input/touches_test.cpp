// The touch list: phases over frames, quick taps, cancels.
#include <gtest/gtest.h>

#include "engine/input/touches.h"

namespace sky {
namespace {

// The touch list is static state, so it is cleared before and after each test; a finger left down
// would otherwise show up in the next one.
class TouchesTest : public ::testing::Test {
 protected:
  void SetUp() override { Touches::Reset(); }
  void TearDown() override { Touches::Reset(); }
};

TEST_F(TouchesTest, FingerGoesThroughItsPhases) {
  Touches::FingerDown(0, {100, 200});
  Touches::BeginFrame();
  ASSERT_EQ(Touches::count(), 1);
  EXPECT_EQ(Touches::Get(0).phase, TouchPhase::Began);
  EXPECT_EQ(Touches::firstPosition(), (Vec2{100, 200}));
  Touches::FingerMove(0, {130, 190});
  Touches::BeginFrame();
  EXPECT_EQ(Touches::Get(0).phase, TouchPhase::Moved);
  // The delta is the new position minus the last one: 130 - 100 = 30 and 190 - 200 = -10.
  EXPECT_EQ(Touches::Get(0).deltaPosition, (Vec2{30, -10}));
  Touches::BeginFrame();
  EXPECT_EQ(Touches::Get(0).phase, TouchPhase::Stationary);
  Touches::FingerUp(0, {130, 190});
  Touches::BeginFrame();
  EXPECT_EQ(Touches::Get(0).phase, TouchPhase::Ended);
  // An ended touch stays listed for one frame; the next BeginFrame drops it.
  Touches::BeginFrame();
  EXPECT_EQ(Touches::count(), 0);
  EXPECT_EQ(Touches::Get(3).fingerId, 0);  // out of range: a default touch
}

TEST_F(TouchesTest, QuickTapShowsAsBeganThenEnded) {
  // Press and release both arrive before a single BeginFrame, yet the release waits for the
  // following frame, so code polling once per frame still sees the tap begin.
  Touches::FingerDown(2, {10, 10});
  Touches::FingerUp(2, {10, 10});
  Touches::BeginFrame();
  ASSERT_EQ(Touches::count(), 1);
  EXPECT_EQ(Touches::Get(0).phase, TouchPhase::Began);
  Touches::BeginFrame();
  EXPECT_EQ(Touches::Get(0).phase, TouchPhase::Ended);
  Touches::BeginFrame();
  EXPECT_EQ(Touches::count(), 0);
}

TEST_F(TouchesTest, SeveralFingersAndACancel) {
  Touches::FingerDown(0, {1, 1});
  Touches::FingerDown(1, {2, 2});
  Touches::BeginFrame();
  EXPECT_EQ(Touches::count(), 2);
  EXPECT_EQ(Touches::Get(1).fingerId, 1);
  // The cancel shows at the next BeginFrame, for one frame.
  Touches::CancelAll();
  Touches::BeginFrame();
  EXPECT_EQ(Touches::Get(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Touches::Get(1).phase, TouchPhase::Canceled);
  Touches::BeginFrame();
  EXPECT_EQ(Touches::count(), 0);
}

}  // namespace
}  // namespace sky
