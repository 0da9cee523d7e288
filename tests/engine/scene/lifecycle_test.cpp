// Creation, enable, start: when each runs for objects made in a batch, spawned from a
// template, hidden at load, shown again or switched on and off.
#include <gtest/gtest.h>

#include "engine/scene/template.h"
#include "tests/engine/math/math_expect.h"
#include "tests/engine/scene/scene_fixture.h"

namespace sky::test {
namespace {

// A single instance that publishes itself when created, as game managers do.
class Publisher : public Component {
 public:
  static Publisher* instance;
  void OnCreate() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
Publisher* Publisher::instance = nullptr;

// Reads the published instance at creation and at start.
class Reader : public Component {
 public:
  void OnCreate() override {
    sawAtCreate = Publisher::instance;
    nearestAtCreate = gameObject().GetComponentInParent<Publisher>();
  }
  void Start() override {
    sawAtStart = Publisher::instance;
    ++starts;
  }
  Publisher* sawAtCreate = nullptr;
  Publisher* nearestAtCreate = nullptr;  // found on the object or above while being created
  Publisher* sawAtStart = nullptr;
  int starts = 0;
};

class Lifecycle : public SceneTest {
 protected:
  Lifecycle() { Publisher::instance = nullptr; }
  ~Lifecycle() override { Publisher::instance = nullptr; }
};

TEST_F(Lifecycle, StartRunsAfterEveryCreationHookOfTheLoadedScene) {
  Reader* reader = nullptr;
  Scene::Register({"LifecycleBatch", -1, [&](Scene& s) {
                     reader = &s.CreateObject("reader").AddComponent<Reader>();  // made first
                     s.CreateObject("manager").AddComponent<Publisher>();
                   }});
  ASSERT_TRUE(scene->LoadNow("LifecycleBatch"));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->sawAtCreate, nullptr);  // the publisher did not exist yet
  EXPECT_EQ(reader->starts, 0);             // start waits for the frame
  Frame();
  EXPECT_NE(reader->sawAtStart, nullptr);
  EXPECT_EQ(reader->sawAtStart, Publisher::instance);
  Frames(3);
  EXPECT_EQ(reader->starts, 1);
}

TEST_F(Lifecycle, ABatchHoldsCreationHooksUntilItCloses) {
  scene->BeginBatch();
  scene->BeginBatch();  // batches nest; the outermost one decides
  Logger& a = MakeLogged("A");
  scene->EndBatch();
  Logger& b = MakeLogged("B");
  EXPECT_TRUE(journal.lines.empty());
  scene->EndBatch();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"A.create", "A.enable", "B.create", "B.enable"}));
  scene->EndBatch();  // an unmatched close is harmless
  EXPECT_TRUE(a.isActiveAndEnabled());
  EXPECT_TRUE(b.isActiveAndEnabled());
}

// Reads a field its spawner sets after Spawn returns.
class Vehicle : public Logger {
 public:
  using Logger::Logger;
  void Start() override {
    Logger::Start();
    routeAtStart = route;
  }
  int route = 0;
  int routeAtStart = -1;
};

TEST_F(Lifecycle, SpawnReturnsAfterCreationButBeforeStartSoTheCallerCanConfigure) {
  const Template* car = templates::Register(
      "LifecycleCar",
      [this](GameObject& root) {
        root.AddComponent<Vehicle>(journal, "car");
        GameObject& wheel = root.scene().CreateObject("wheel", &root.transform());
        wheel.AddComponent<Reader>();  // made before the publisher of the same copy
        root.AddComponent<Publisher>();
      },
      Quat::Euler(0, 90, 0), Vec3{2, 2, 2});
  GameObject& copy = scene->Spawn(*car, {1, 2, 3});
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"car.create", "car.enable"}));
  copy.GetComponent<Vehicle>()->route = 7;
  EXPECT_EQ(copy.sourceTemplate(), car);
  EXPECT_EQ(copy.name(), "LifecycleCar");
  EXPECT_EQ(copy.transform().position(), Vec3(1, 2, 3));
  EXPECT_TRUE(SameRotation(copy.transform().rotation(), car->rotation));  // the template's own
  EXPECT_EQ(copy.transform().localScale(), Vec3(2, 2, 2));
  Frame();
  EXPECT_EQ(copy.GetComponent<Vehicle>()->routeAtStart, 7);
  Reader* wheelReader = copy.GetComponentInChildren<Reader>();
  ASSERT_NE(wheelReader, nullptr);
  EXPECT_EQ(wheelReader->sawAtStart, copy.GetComponent<Publisher>());
  // Creation hooks run once the builder is done: the whole copy is there to look at.
  EXPECT_EQ(wheelReader->nearestAtCreate, copy.GetComponent<Publisher>());
}

// Spawns a configured copy from its own per-frame call.
class Spawner : public Component {
 public:
  explicit Spawner(const Template* t) : template_(t) {}
  void Update() override {
    if (spawned) return;
    GameObject& o = scene().Spawn(*template_, {0, 0, 0});
    o.GetComponent<Vehicle>()->route = 42;
    spawned = &o;
  }
  const Template* template_;
  GameObject* spawned = nullptr;
};

TEST_F(Lifecycle, ACopySpawnedDuringAFrameStartsBeforeItsFirstCall) {
  const Template* car = templates::Register("LifecycleLateCar", [this](GameObject& root) {
    root.AddComponent<Vehicle>(journal, "car");
  });
  auto& spawner = Make("spawner").AddComponent<Spawner>(car);
  Frames(3, 0.03);
  ASSERT_NE(spawner.spawned, nullptr);
  EXPECT_EQ(spawner.spawned->GetComponent<Vehicle>()->routeAtStart, 42);
  auto calls = journal.With("car.");
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "car.create");
  EXPECT_EQ(calls[1], "car.enable");
  EXPECT_EQ(calls[2], "car.start");
  EXPECT_EQ(journal.Count("car.start"), 1);
}

TEST_F(Lifecycle, AnObjectHiddenAtLoadIsCreatedWhenFirstShown) {
  GameObject* panel = nullptr;
  Scene::Register({"LifecycleHidden", -1, [&](Scene& s) {
                     panel = &s.CreateObject("Panel");
                     panel->AddComponent<Logger>(journal, "Panel");
                     panel->SetActive(false);  // hidden before the batch closes
                   }});
  ASSERT_TRUE(scene->LoadNow("LifecycleHidden"));
  Frames(3);
  EXPECT_TRUE(journal.With("Panel.").empty());

  panel->SetActive(true);
  EXPECT_EQ(journal.With("Panel."), (std::vector<std::string>{"Panel.create", "Panel.enable"}));
  Frame();
  EXPECT_EQ(journal.Count("Panel.start"), 1);
  EXPECT_EQ(journal.Count("Panel.update"), 1);

  // Every later show runs enable again, never creation or start.
  for (int i = 0; i < 3; ++i) {
    panel->SetActive(false);
    Frame();
    panel->SetActive(true);
    Frame();
  }
  EXPECT_EQ(journal.Count("Panel.create"), 1);
  EXPECT_EQ(journal.Count("Panel.start"), 1);
  EXPECT_EQ(journal.Count("Panel.enable"), 4);
  EXPECT_EQ(journal.Count("Panel.disable"), 3);
  EXPECT_EQ(journal.Count("Panel.update"), 4);  // nothing while hidden
}

TEST_F(Lifecycle, AComponentAddedToAHiddenObjectWaitsForTheShow) {
  GameObject& o = Make("Shop");
  o.SetActive(false);
  Logger& l = o.AddComponent<Logger>(journal, "Shop");
  Frame();
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_FALSE(l.isActiveAndEnabled());
  o.SetActive(true);
  Frame(0.001);  // no physics step due yet
  EXPECT_EQ(journal.With("Shop."), (std::vector<std::string>{"Shop.create", "Shop.enable", "Shop.start",
                                                             "Shop.update", "Shop.late", "Shop.gui"}));
}

TEST_F(Lifecycle, ADisabledComponentIsCreatedButStartsOnlyOnceEnabled) {
  GameObject& o = Make("Passenger");
  o.SetActive(false);
  Logger& l = o.AddComponent<Logger>(journal, "P");
  l.setEnabled(false);
  o.SetActive(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"P.create"}));
  Frames(2, 0.01);  // one physics step among them
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"P.create"}));
  l.setEnabled(true);
  EXPECT_EQ(journal.lines.back(), "P.enable");
  Frame(0.01);
  EXPECT_EQ(journal.With("P."), (std::vector<std::string>{"P.create", "P.enable", "P.start", "P.update", "P.late",
                                                          "P.gui"}));
  l.setEnabled(false);
  l.setEnabled(false);  // no second disable
  Frame(0.01);
  l.setEnabled(true);
  EXPECT_EQ(journal.Count("P.disable"), 1);
  EXPECT_EQ(journal.Count("P.enable"), 2);
  EXPECT_EQ(journal.Count("P.update"), 1);
  EXPECT_EQ(journal.Count("P.start"), 1);
}

TEST_F(Lifecycle, SwitchedOffBeforeItsFirstFrameItStartsWhenSwitchedBackOn) {
  Logger& l = MakeLogged("L");
  l.setEnabled(false);
  Frame();
  EXPECT_EQ(journal.Count("L.start"), 0);
  l.setEnabled(true);
  Frame(0.001);  // no physics step due yet
  EXPECT_EQ(journal.Count("L.start"), 1);
  auto calls = journal.With("L.");
  EXPECT_EQ(calls, (std::vector<std::string>{"L.create", "L.enable", "L.disable", "L.enable", "L.start", "L.update",
                                             "L.late", "L.gui"}));
}

}  // namespace
}  // namespace sky::test
