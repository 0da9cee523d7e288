// Calls scheduled by method name: game-time delays, repeats, cancelling, and what
// happens to them when their component is switched off, hidden or destroyed.
#include <gtest/gtest.h>

#include "tests/engine/scene/scene_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

struct Call {
  std::string method;
  double time;  // game time of the call
};

// Records the game time of each call of its named methods in a list it doesn't own, so
// the record outlives the component.
class Timer : public Component {
 public:
  explicit Timer(std::vector<Call>& out) : calls_(out) {
    RegisterMethod("PunchStop", [this] { calls_.push_back({"PunchStop", Time::time()}); });
    RegisterMethod("KickStop", [this] { calls_.push_back({"KickStop", Time::time()}); });
    RegisterMethod("Spin", [this] {
      calls_.push_back({"Spin", Time::time()});
      if (++spins == stopAfter) CancelInvoke();
    });
  }
  int spins = 0, stopAfter = -1;

 private:
  std::vector<Call>& calls_;
};

class ScheduledCalls : public SceneTest {
 protected:
  // Runs 1/100 s frames until `seconds` of game time have passed.
  void RunUntil(double seconds) {
    while (Time::time() + 1e-9 < seconds) Frame(0.01);
  }
  int Count(const std::string& m) const {
    int n = 0;
    for (const auto& c : calls) n += c.method == m;
    return n;
  }
  std::vector<Call> calls;
  Timer& timer = Make("fighter").AddComponent<Timer>(calls);
};

TEST_F(ScheduledCalls, RunOnceTheirGameTimeDelayHasPassed) {
  timer.Invoke("PunchStop", 1.4f);
  RunUntil(1.39);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(timer.IsInvoking("PunchStop"));
  RunUntil(1.41);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NEAR(calls[0].time, 1.4, 0.011);
  EXPECT_FALSE(timer.IsInvoking("PunchStop"));
  RunUntil(3);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ScheduledCalls, AZeroDelayRunsOnTheNextFrameNotThisOne) {
  Frame();
  timer.Invoke("PunchStop", 0);
  timer.Invoke("KickStop", 0.001f);
  EXPECT_TRUE(calls.empty());
  Frame();
  EXPECT_EQ(calls.size(), 2u);
}

// Delays are floats; 0.1f is a hair over 0.1 s and must not cost a whole frame.
TEST_F(ScheduledCalls, ATenthOfASecondAtSixtyFramesASecondTakesSixFrames) {
  Frames(7);
  timer.Invoke("PunchStop", 0.1f);
  Frames(5);
  EXPECT_TRUE(calls.empty());
  Frame();
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ScheduledCalls, SeveralPendingCallsOfOneMethodAreIndependent) {
  timer.Invoke("PunchStop", 8);  // a hit at 0 s ends the fight at 8 s
  RunUntil(5);
  timer.Invoke("PunchStop", 8);  // another at 5 s ends it again at 13 s
  RunUntil(14);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NEAR(calls[0].time, 8, 0.011);
  EXPECT_NEAR(calls[1].time, 13, 0.011);
}

TEST_F(ScheduledCalls, RepeatAfterTheFirstDelayAtAFixedPeriod) {
  timer.InvokeRepeating("Spin", 0.1f, 0.05f);
  RunUntil(0.32);
  std::vector<double> expected{0.1, 0.15, 0.2, 0.25, 0.3};
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(calls[i].time, expected[i], 0.011) << i;
}

TEST_F(ScheduledCalls, CancelByNameOrAllAtOnce) {
  timer.Invoke("PunchStop", 0.5f);
  timer.Invoke("PunchStop", 0.7f);
  timer.Invoke("KickStop", 0.5f);
  timer.CancelInvoke("PunchStop");
  EXPECT_FALSE(timer.IsInvoking("PunchStop"));
  EXPECT_TRUE(timer.IsInvoking("KickStop"));
  RunUntil(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "KickStop");

  timer.Invoke("PunchStop", 0.5f);
  timer.InvokeRepeating("Spin", 0.1f, 0.1f);
  timer.CancelInvoke();
  RunUntil(2);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ScheduledCalls, CancelAllFromInsideARepeatingCallEndsIt) {
  timer.stopAfter = 3;
  timer.InvokeRepeating("Spin", 0.1f, 0.05f);
  timer.Invoke("PunchStop", 1.0f);  // cancelled with it
  RunUntil(2);
  EXPECT_EQ(Count("Spin"), 3);
  EXPECT_EQ(Count("PunchStop"), 0);
  EXPECT_FALSE(timer.IsInvoking("Spin"));
}

TEST_F(ScheduledCalls, KeepRunningWhileTheComponentIsOffOrItsObjectHidden) {
  timer.Invoke("PunchStop", 0.2f);
  timer.InvokeRepeating("Spin", 0.1f, 0.1f);
  timer.setEnabled(false);
  RunUntil(0.25);
  EXPECT_EQ(Count("PunchStop"), 1);
  timer.gameObject().SetActive(false);
  timer.Invoke("KickStop", 0.1f);
  RunUntil(0.45);
  EXPECT_EQ(Count("KickStop"), 1);
  EXPECT_EQ(Count("Spin"), 4);
}

TEST_F(ScheduledCalls, ADestroyedComponentsCallsAreDropped) {
  timer.Invoke("PunchStop", 0.5f);
  timer.InvokeRepeating("Spin", 0.1f, 0.1f);
  RunUntil(0.15);
  scene->Destroy(timer);
  RunUntil(1);
  EXPECT_EQ(calls.size(), 1u) << "only the spin before the destroy";

  Timer& other = Make("other").AddComponent<Timer>(calls);
  other.Invoke("PunchStop", 0.5f);
  scene->Destroy(other.gameObject());
  RunUntil(2);  // ASan would flag a call into the freed component
}

TEST_F(ScheduledCalls, WaitWhilePausedAndUnknownMethodsOnlyWarn) {
  ExpectLog(LogLevel::Warning, "has no method named \"NoSuchMethod\"");
  timer.Invoke("PunchStop", 0.1f);
  Time::setTimeScale(0);
  Frames(100, 0.01);
  EXPECT_TRUE(calls.empty());
  Time::setTimeScale(1);
  Frames(11, 0.01);
  EXPECT_EQ(calls.size(), 1u);

  timer.Invoke("NoSuchMethod", 0);
  Frame();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("NoSuchMethod"), std::string::npos);
}

}  // namespace
}  // namespace sky::test
