// Destruction: deferred to the end of the frame (or a delay later), children included,
// hooks in order, and references that read empty afterwards instead of dangling.
#include <gtest/gtest.h>

#include "tests/engine/scene/scene_fixture.h"

namespace sky::test {
namespace {

// What a self-destroying component saw; kept outside it, since it is gone afterwards.
struct SelfDestroyReport {
  bool pendingAfterCall = false, foundByName = false, foundByType = false, continued = false;
};

// Destroys its own object on its first frame and checks that the world still holds it.
class SelfDestroyer : public Component {
 public:
  explicit SelfDestroyer(SelfDestroyReport& report) : report_(report) {}
  void Update() override {
    if (done_) return;
    done_ = true;
    scene().Destroy(gameObject());
    report_.pendingAfterCall = gameObject().pendingDestroy();
    report_.foundByName = scene().FindObjectByName(name()) == &gameObject();
    report_.foundByType = scene().FindObjectOfType<SelfDestroyer>() == this;
    report_.continued = true;  // the running call goes on
  }

 private:
  SelfDestroyReport& report_;
  bool done_ = false;
};

// Looks for the doomed object later in the same frame.
class Witness : public Component {
 public:
  void Update() override { seen = static_cast<bool>(target); }
  void LateUpdate() override { seenLate = static_cast<bool>(target); }
  Ref<GameObject> target;
  bool seen = false, seenLate = false;
};

using Destruction = SceneTest;

TEST_F(Destruction, TakesEffectAtTheEndOfTheFrameAndTheRunningCallContinues) {
  SelfDestroyReport report;
  GameObject& doomed = Make("doomed");
  auto& killer = doomed.AddComponent<SelfDestroyer>(report);
  doomed.AddComponent<Logger>(journal, "doomed");
  auto& witness = Make("witness").AddComponent<Witness>();
  witness.target = &doomed;
  Ref<GameObject> objectRef(&doomed);
  Ref<SelfDestroyer> componentRef(&killer);
  Ref<Component> asBase = componentRef;
  size_t before = scene->objectCount();

  Frame();
  EXPECT_TRUE(report.continued);
  EXPECT_TRUE(report.pendingAfterCall);
  EXPECT_TRUE(report.foundByName);
  EXPECT_TRUE(report.foundByType);
  EXPECT_TRUE(witness.seen);
  EXPECT_TRUE(witness.seenLate);
  // Its other hooks of that frame still ran, then it went.
  EXPECT_EQ(journal.With("doomed."),
            (std::vector<std::string>{"doomed.create", "doomed.enable", "doomed.start", "doomed.update",
                                      "doomed.late", "doomed.gui", "doomed.disable", "doomed.destroy"}));
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(asBase);
  EXPECT_EQ(objectRef.get(), nullptr);
  EXPECT_EQ(scene->FindObjectByName("doomed"), nullptr);
  EXPECT_EQ(scene->FindObjectOfType<SelfDestroyer>(), nullptr);
  EXPECT_EQ(scene->objectCount(), before - 1);
  Frame();
  EXPECT_FALSE(witness.seen);
}

TEST_F(Destruction, ChildrenGoTooEveryComponentDisabledBeforeDestroyed) {
  GameObject& parent = Make("P");
  parent.AddComponent<Logger>(journal, "P1");
  parent.AddComponent<Logger>(journal, "P2");
  GameObject& child = Make("C", &parent.transform());
  child.AddComponent<Logger>(journal, "C");
  GameObject& grandchild = Make("G", &child.transform());
  grandchild.AddComponent<Logger>(journal, "G");
  GameObject& hiddenChild = Make("H", &parent.transform());
  hiddenChild.AddComponent<Logger>(journal, "H");
  hiddenChild.SetActive(false);  // created, then hidden: no disable at destruction
  GameObject& bystander = MakeLogged("X").gameObject();
  Ref<GameObject> childRef(&child), grandchildRef(&grandchild), hiddenRef(&hiddenChild);
  Frame();
  journal.Clear();

  scene->Destroy(parent);
  EXPECT_TRUE(child.activeInHierarchy());  // nothing happens before the end of the frame
  Frame();
  auto ends = [&] {
    std::vector<std::string> out;
    for (const auto& l : journal.lines)
      if (l.ends_with(".disable") || l.ends_with(".destroy")) out.push_back(l);
    return out;
  }();
  // Deepest first, so a child's hooks still see its parent; per object, every disable
  // before any destroy.
  EXPECT_EQ(ends, (std::vector<std::string>{"G.disable", "G.destroy", "C.disable", "C.destroy", "H.destroy",
                                            "P1.disable", "P2.disable", "P1.destroy", "P2.destroy"}));
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(grandchildRef);
  EXPECT_FALSE(hiddenRef);
  EXPECT_EQ(scene->AllObjects(), (std::vector<GameObject*>{&bystander}));
}

TEST_F(Destruction, DestroyingAComponentLeavesItsObject) {
  GameObject& car = Make("car");
  Logger& ai = car.AddComponent<Logger>(journal, "ai");
  Logger& body = car.AddComponent<Logger>(journal, "body");
  Ref<Logger> aiRef(&ai);
  Frame();
  scene->Destroy(ai);
  EXPECT_EQ(car.GetComponent<Logger>(), &ai);  // still there this frame
  Frame();
  EXPECT_FALSE(aiRef);
  EXPECT_EQ(journal.Count("ai.disable"), 1);
  EXPECT_EQ(journal.Count("ai.destroy"), 1);
  EXPECT_EQ(car.GetComponent<Logger>(), &body);
  EXPECT_EQ(car.components().size(), 1u);
  EXPECT_FALSE(car.destroyed());
  EXPECT_EQ(journal.Count("body.update"), 2);
  EXPECT_EQ(journal.Count("body.destroy"), 0);
}

TEST_F(Destruction, WithADelayItWaitsThatMuchGameTime) {
  GameObject& shell = MakeLogged("shell").gameObject();
  Logger& fuse = MakeLogged("fuse");
  Ref<GameObject> shellRef(&shell);
  Ref<Logger> fuseRef(&fuse);
  scene->Destroy(shell, 1.0f);
  scene->Destroy(fuse, 0.5f);
  Frames(4, 0.1);
  EXPECT_TRUE(fuseRef);
  Frame(0.1);  // 0.5 s
  EXPECT_FALSE(fuseRef);
  Frames(4, 0.1);
  EXPECT_TRUE(shellRef);
  EXPECT_FALSE(shell.pendingDestroy());
  // Paused, the delay does not run down.
  Time::setTimeScale(0);
  Frames(10, 0.1);
  EXPECT_TRUE(shellRef);
  Time::setTimeScale(1);
  Frame(0.1);  // 1.0 s of game time
  EXPECT_FALSE(shellRef);
}

TEST_F(Destruction, ALaterRequestWithoutDelayWinsAndRepeatsAreHarmless) {
  GameObject& o = MakeLogged("o").gameObject();
  Ref<GameObject> ref(&o);
  scene->Destroy(o, 10.0f);
  scene->Destroy(o);
  scene->Destroy(o);
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(journal.Count("o.destroy"), 1);
  Frames(2);
}

// Takes a partner with it when it goes.
class Linked : public Logger {
 public:
  Linked(Journal& j, std::string label, GameObject* partner) : Logger(j, std::move(label)), partner_(partner) {}
  void OnDestroy() override {
    Logger::OnDestroy();
    if (GameObject* p = partner_.get()) scene().Destroy(*p);
  }

 private:
  Ref<GameObject> partner_;
};

TEST_F(Destruction, ADestroyAskedForWhileDestroyingHappensInTheSameFrame) {
  GameObject& marker = MakeLogged("marker").gameObject();
  GameObject& vehicle = Make("vehicle");
  vehicle.AddComponent<Linked>(journal, "vehicle", &marker);
  Ref<GameObject> markerRef(&marker);
  Frame();
  scene->Destroy(vehicle);
  Frame();
  EXPECT_FALSE(markerRef);
  EXPECT_EQ(journal.Count("marker.destroy"), 1);
}

TEST_F(Destruction, AnObjectNeverShownGetsNoHooks) {
  GameObject& o = Make("never");
  o.SetActive(false);
  o.AddComponent<Logger>(journal, "never");
  Ref<GameObject> ref(&o);
  scene->Destroy(o);
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(journal.lines.empty());
}

}  // namespace
}  // namespace sky::test
