// Timed routines: each kind of wait, waits shorter than a frame, routines that start or
// stop others, and routines ending with their object. Also the scene at time scale 0.
#include <gtest/gtest.h>

#include "tests/engine/scene/scene_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

// Hosts the routines under test; each logs "<what> <frame>" to the journal.
class Host : public Component {
 public:
  explicit Host(Journal& j) : journal_(j) {}

  void Note(const std::string& what) { journal_.Add(what + " " + std::to_string(Time::frameCount())); }

  Routine AfterSeconds(float s) {
    Note("begin");
    co_await WaitForSeconds(s);
    Note("seconds");
  }
  Routine AfterRealSeconds(float s) {
    co_await WaitForSecondsRealtime(s);
    Note("real");
  }
  Routine EveryFrame(int times) {
    for (int i = 0; i < times; ++i) {
      co_await NextFrame();
      Note("frame");
    }
  }
  Routine EveryStep(int times) {
    for (int i = 0; i < times; ++i) {
      co_await NextPhysicsStep();
      stepDelta = Time::deltaTime();
      Note("step");
    }
  }
  Routine Until(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    Note("until");
  }
  Routine TinyWaits(int times, float seconds) {
    for (int i = 0; i < times; ++i) {
      co_await WaitForSeconds(seconds);
      Note("tiny");
    }
  }
  Routine Chain() {
    co_await NextFrame();
    Note("first");
    StartRoutine(Second());
    Note("first-end");
  }
  Routine Second() {
    Note("second");
    co_await NextFrame();
    Note("second-resumed");
  }
  Routine StopsItself() {
    for (;;) {
      co_await NextFrame();
      Note("self");
      if (++selfSteps == 2) {
        StopRoutine(selfId);
        Note("self-after-stop");  // the current step runs to its next wait
      }
    }
  }
  Routine FrameDelta() {
    co_await NextFrame();
    frameDelta = Time::deltaTime();
  }

  RoutineId selfId = 0;
  int selfSteps = 0;
  float stepDelta = -1, frameDelta = -1;

 private:
  Journal& journal_;
};

// Starts a routine from its own first per-frame call.
class StartsInUpdate : public Host {
 public:
  StartsInUpdate(Journal& j, float wait) : Host(j), wait_(wait) {}
  void Update() override {
    if (startFrame >= 0) return;
    startFrame = Time::frameCount();
    StartRoutine(TinyWaits(1, wait_));
  }
  int64_t startFrame = -1;

 private:
  float wait_;
};

class Routines : public SceneTest {
 protected:
  Host& host = Make("host").AddComponent<Host>(journal);
};

TEST_F(Routines, WaitForSecondsResumesOnTheFirstFrameItIsDue) {
  host.StartRoutine(host.AfterSeconds(0.5f));
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"begin 0"}));  // runs at once up to its wait
  Frames(40);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"begin 0", "seconds 30"}));
  journal.Clear();
  // 0.1f is a hair over 0.1 s; at 60 frames a second it still takes six frames.
  host.StartRoutine(host.AfterSeconds(0.1f));
  Frames(10);
  EXPECT_EQ(journal.With("seconds"), (std::vector<std::string>{"seconds 46"}));
}

TEST_F(Routines, AWaitShorterThanAFrameResumesOnTheNextFrameNeverTheSame) {
  for (float wait : {0.001f, 0.0f}) {
    journal.Clear();
    auto& typist = Make("typist").AddComponent<StartsInUpdate>(journal, wait);
    Frames(3);
    EXPECT_EQ(journal.With("tiny"), (std::vector<std::string>{"tiny " + std::to_string(typist.startFrame + 1)}))
        << "wait " << wait;
  }
  // A chain of 0.01 s waits at 60 frames a second moves one step per frame.
  journal.Clear();
  host.StartRoutine(host.TinyWaits(4, 0.01f));
  long start = Time::frameCount();
  Frames(6);
  std::vector<std::string> expected;
  for (long f = start + 1; f <= start + 4; ++f) expected.push_back("tiny " + std::to_string(f));
  EXPECT_EQ(journal.With("tiny"), expected);
}

TEST_F(Routines, NextFrameAndWaitUntil) {
  bool ready = false;
  host.StartRoutine(host.EveryFrame(3));
  host.StartRoutine(host.Until(&ready));
  Frames(2);
  ready = true;
  Frames(3);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"frame 1", "frame 2", "frame 3", "until 3"}));
}

TEST_F(Routines, NextPhysicsStepResumesInsideEachStep) {
  host.StartRoutine(host.EveryStep(3));
  Frame(0.01);  // no step yet
  EXPECT_TRUE(journal.lines.empty());
  Frame(0.01);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"step 2"}));
  Frame(0.04);  // two steps: resumed once in each
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"step 2", "step 3", "step 3"}));
  EXPECT_FLOAT_EQ(host.stepDelta, 0.02f);
  Frame(0.04);
  EXPECT_EQ(journal.lines.size(), 3u);  // done after three
}

TEST_F(Routines, RoutineStepsSeeTheirFramesTime) {
  host.StartRoutine(host.FrameDelta());
  Frame(0.05);
  EXPECT_FLOAT_EQ(host.frameDelta, 0.05f);
}

TEST_F(Routines, ARoutineMayStartAnotherWhichRunsAtOnce) {
  host.StartRoutine(host.Chain());
  Frames(3);
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"first 1", "second 1", "first-end 1", "second-resumed 2"}));
}

TEST_F(Routines, StopOneStopAllOrStopFromInside) {
  RoutineId a = host.StartRoutine(host.EveryFrame(100));
  host.StartRoutine(host.AfterSeconds(0.1f));
  host.selfId = host.StartRoutine(host.StopsItself());
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, host.selfId);
  Frames(2);
  host.StopRoutine(a);
  Frames(3);
  EXPECT_EQ(journal.Count("frame 1") + journal.Count("frame 2"), 2);
  EXPECT_TRUE(journal.With("frame 3").empty());
  EXPECT_EQ(journal.With("self"), (std::vector<std::string>{"self 1", "self 2", "self-after-stop 2"}));

  host.StartRoutine(host.EveryFrame(100));
  host.StartRoutine(host.AfterSeconds(5));
  Frame();
  host.StopAllRoutines();
  journal.Clear();
  Frames(400);
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(Routines, StopWhenTheObjectIsHiddenOrDestroyedButNotWhenSwitchedOff) {
  ExpectLog(LogLevel::Warning, "of hidden object \"host\" ignored");
  host.StartRoutine(host.EveryFrame(100));
  Frames(2);
  host.setEnabled(false);
  Frames(2);
  EXPECT_EQ(journal.lines.size(), 4u);  // switched off, it still runs
  host.gameObject().SetActive(false);
  Frames(2);
  host.gameObject().SetActive(true);
  host.setEnabled(true);
  Frames(2);
  EXPECT_EQ(journal.lines.size(), 4u);  // hidden once, it is gone for good

  // Starting one on a hidden object is refused.
  host.gameObject().SetActive(false);
  EXPECT_EQ(host.StartRoutine(host.EveryFrame(5)), 0u);
  EXPECT_FALSE(warnings.empty());
  host.gameObject().SetActive(true);

  Host& doomed = Make("doomed").AddComponent<Host>(journal);
  doomed.StartRoutine(doomed.EveryFrame(100));
  Frame();
  scene->Destroy(doomed.gameObject());
  journal.Clear();
  Frame();  // still alive this frame
  EXPECT_EQ(journal.lines.size(), 1u);
  Frames(3);  // gone: ASan would flag a resumed routine of a freed component
  EXPECT_EQ(journal.lines.size(), 1u);
}

// What still runs with the game paused.
class PauseWatcher : public Logger {
 public:
  using Logger::Logger;
  void Update() override {
    Logger::Update();
    lastDelta = Time::deltaTime();
  }
  float lastDelta = -1;
};

TEST_F(Routines, AtTimeScaleZeroOnlyGameTimeStandsStill) {
  scene->AddSystem(&system);
  auto& watcher = Make("hud").AddComponent<PauseWatcher>(journal, "hud");
  Frame();
  Time::setTimeScale(0);
  journal.Clear();
  host.StartRoutine(host.AfterSeconds(0.1f));
  host.StartRoutine(host.AfterRealSeconds(0.1f));
  host.StartRoutine(host.EveryFrame(3));
  Frames(30);
  EXPECT_EQ(journal.Count("hud.fixed"), 0);
  EXPECT_EQ(journal.Count("system.physics"), 0);
  EXPECT_EQ(journal.Count("hud.update"), 30);
  EXPECT_EQ(journal.Count("hud.gui"), 30);
  EXPECT_EQ(journal.Count("system.overlay"), 30);
  EXPECT_EQ(watcher.lastDelta, 0.0f);
  EXPECT_TRUE(journal.With("seconds").empty());
  EXPECT_EQ(journal.With("real"), (std::vector<std::string>{"real 7"}));
  EXPECT_EQ(journal.With("frame").size(), 3u);
  Time::setTimeScale(1);
  Frames(7);
  EXPECT_EQ(journal.With("seconds"), (std::vector<std::string>{"seconds 37"}));
}

}  // namespace
}  // namespace sky::test
