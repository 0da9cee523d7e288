// The order of one frame, stage by stage, as every component and system sees it.
#include <gtest/gtest.h>

#include "tests/engine/scene/scene_fixture.h"

namespace sky::test {
namespace {

// Logs its hooks plus a per-frame routine, a physics-step routine and a scheduled call
// that schedules itself again; on its second frame it destroys `victim` and asks for a
// scene load.
class FrameWatcher : public Logger {
 public:
  FrameWatcher(Journal& j, GameObject* victim) : Logger(j, "A"), victim_(victim) {
    RegisterMethod("Tick", [this] {
      Log("scheduled");
      Invoke("Tick", 0);
    });
  }
  void Start() override {
    Logger::Start();
    StartRoutine(EveryFrame());
    StartRoutine(EveryStep());
    Invoke("Tick", 0);
  }
  void Update() override {
    Logger::Update();
    if (++updates_ == 2) {
      scene().Destroy(*victim_);
      scene().LoadScene("FrameOrderNext");
      Log("update-continues");
    }
  }

 private:
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame();
      Log("routine");
    }
  }
  Routine EveryStep() {
    for (;;) {
      co_await NextPhysicsStep();
      Log("step-routine");
    }
  }
  GameObject* victim_;
  int updates_ = 0;
};

class EndWatcher : public Component {
 public:
  explicit EndWatcher(Journal& j) : journal_(j) {}
  void OnDisable() override { journal_.Add("V.disable"); }
  void OnDestroy() override { journal_.Add("V.destroy"); }

 private:
  Journal& journal_;
};

using FrameOrder = SceneTest;

TEST_F(FrameOrder, TwoPhysicsStepsThenFrameCallsThenSchedulesLateOverlayDestroyAndSwitch) {
  Scene::Register({"FrameOrderNext", -1, [this](Scene& s) {
                     journal.Add("next.build");
                     s.CreateObject("C").AddComponent<Logger>(journal, "C");
                   }});
  scene->AddSystem(&system);
  GameObject& victim = Make("V");
  victim.AddComponent<EndWatcher>(journal);
  Make("A").AddComponent<FrameWatcher>(journal, &victim);
  MakeLogged("B");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"A.create", "A.enable", "B.create", "B.enable"}));

  journal.Clear();
  Frame(0.04);  // two physics steps of 0.02 s
  EXPECT_EQ(journal.lines, (std::vector<std::string>{
                               "system.input",
                               "A.start", "B.start",  // before the first physics step
                               "A.fixed", "B.fixed", "system.physics",
                               "A.fixed", "B.fixed", "system.physics", "A.step-routine",
                               "A.update", "B.update",
                               "A.late", "B.late",
                               "system.animate", "system.effects", "system.render",
                               "A.gui", "B.gui", "system.overlay",
                           }));

  journal.Clear();
  Frame(0.04);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{
                               "system.input",
                               "A.fixed", "B.fixed", "system.physics", "A.step-routine",
                               "A.fixed", "B.fixed", "system.physics", "A.step-routine",
                               "A.update", "A.update-continues", "B.update",
                               "A.scheduled", "A.routine",
                               "A.late", "B.late",
                               "system.animate", "system.effects", "system.render",
                               "A.gui", "B.gui", "system.overlay",
                               "V.disable", "V.destroy",  // the destroy queue
                               "system.unloading",        // then the scene switch
                               "A.disable", "A.destroy", "B.disable", "B.destroy",
                               "next.build", "C.create", "C.enable",
                           }));
  EXPECT_EQ(scene->sceneName(), "FrameOrderNext");
}

// Journals its animation and effects stages under its own label.
class StageSystem : public SceneSystem {
 public:
  StageSystem(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnAnimate(float) override { journal_.Add(label_ + ".animate"); }
  void OnEffects(float) override { journal_.Add(label_ + ".effects"); }
  void OnRender() override { journal_.Add(label_ + ".render"); }

 private:
  Journal& journal_;
  std::string label_;
};

TEST_F(FrameOrder, EveryAnimationRunsBeforeAnyEffectsWhateverOrderTheSystemsCameIn) {
  // The effects system first, as the app adds it; the animation system joins later.
  StageSystem effects(journal, "effects-system"), animation(journal, "animation-system");
  scene->AddSystem(&effects);
  scene->AddSystem(&animation);
  Frame();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"effects-system.animate", "animation-system.animate",
                                                     "effects-system.effects", "animation-system.effects",
                                                     "effects-system.render", "animation-system.render"}));
  scene->RemoveSystem(&effects);
  scene->RemoveSystem(&animation);
}

TEST_F(FrameOrder, AFrameShorterThanAStepHasNoPhysicsAndTheStepCarriesOver) {
  scene->AddSystem(&system);
  MakeLogged("A");
  Frame(0.015);
  EXPECT_EQ(journal.Count("A.fixed"), 0);
  EXPECT_EQ(journal.Count("A.update"), 1);
  EXPECT_EQ(journal.Count("A.start"), 1);
  Frame(0.015);  // 0.03 s in all: one step is due
  EXPECT_EQ(journal.Count("A.fixed"), 1);
  EXPECT_EQ(journal.Count("system.physics"), 1);
}

// Frame time as components read it in each stage.
class DeltaReader : public Component {
 public:
  void FixedUpdate() override { fixed = Time::deltaTime(); }
  void Update() override {
    update = Time::deltaTime();
    if (!started_) {
      started_ = true;
      StartRoutine(AfterStep());
    }
  }
  float fixed = -1, update = -1, afterStep = -1;

 private:
  Routine AfterStep() {
    co_await NextPhysicsStep();
    afterStep = Time::deltaTime();
  }
  bool started_ = false;
};

TEST_F(FrameOrder, FrameTimeInsidePhysicsStepsIsTheStep) {
  scene->AddSystem(&system);
  auto& reader = Make("R").AddComponent<DeltaReader>();
  Frame(0.05);
  Frame(0.05);
  EXPECT_FLOAT_EQ(reader.fixed, 0.02f);
  EXPECT_FLOAT_EQ(reader.afterStep, 0.02f);  // a routine resumed by a physics step
  EXPECT_FLOAT_EQ(system.lastStep, 0.02f);
  EXPECT_FLOAT_EQ(reader.update, 0.05f);
}

}  // namespace
}  // namespace sky::test
