// Registered scenes: loading now, at the end of the frame, in the background, and the
// objects that survive a load.
#include <gtest/gtest.h>

#include "tests/engine/scene/scene_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

// Asks for a scene load from its per-frame call, then keeps going and notes the scene
// it is still in (outside itself: it is gone after the load).
class MenuButton : public Logger {
 public:
  MenuButton(Journal& j, std::string target, std::string& sceneAfterCall)
      : Logger(j, "button"), target_(std::move(target)), sceneAfterCall_(sceneAfterCall) {}
  void Update() override {
    Logger::Update();
    if (clicked_) return;
    clicked_ = true;
    scene().LoadScene(target_);
    sceneAfterCall_ = scene().sceneName();
    Log("after-load-call");
  }

 private:
  std::string target_;
  std::string& sceneAfterCall_;
  bool clicked_ = false;
};

class SceneLoading : public SceneTest {
 protected:
  SceneLoading() {
    Scene::Register({"LoadMenu", 11, [this](Scene& s) {
                       s.CreateObject("menu").AddComponent<Logger>(journal, "menu");
                     }});
    Scene::Register({"LoadPlay", 13, [this](Scene& s) {
                       ++playBuilds;
                       s.CreateObject("city").AddComponent<Logger>(journal, "city");
                     }});
  }
  int playBuilds = 0;
};

TEST_F(SceneLoading, ScenesAreFoundByNameOrBuildIndexAndLoadedNow) {
  ExpectLog(LogLevel::Error, "no scene named \"NoSuchScene\" is registered");
  ASSERT_NE(Scene::FindDefinition("LoadPlay"), nullptr);
  EXPECT_EQ(Scene::FindDefinition(13), Scene::FindDefinition("LoadPlay"));
  EXPECT_EQ(Scene::FindDefinition("NoSuchScene"), nullptr);
  EXPECT_EQ(Scene::FindDefinition(9999), nullptr);
  EXPECT_FALSE(scene->LoadNow("NoSuchScene"));
  EXPECT_EQ(warnings.size(), 1u);

  uint64_t loads = scene->sceneLoadCount();
  ASSERT_TRUE(scene->LoadNow("LoadMenu"));
  EXPECT_EQ(scene->sceneName(), "LoadMenu");
  EXPECT_EQ(scene->sceneBuildIndex(), 11);
  EXPECT_NE(scene->FindObjectByName("menu"), nullptr);
  EXPECT_EQ(scene->sceneLoadCount(), loads + 1);
  // Loading the same scene again rebuilds it.
  Frames(30);
  ASSERT_TRUE(scene->LoadNow("LoadMenu"));
  EXPECT_EQ(scene->sceneLoadCount(), loads + 2);
  EXPECT_EQ(scene->AllObjects().size(), 1u);
  EXPECT_EQ(journal.Count("menu.destroy"), 1);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0, 1e-9);
}

TEST_F(SceneLoading, ALoadAskedForInsideAHandlerHappensAtTheEndOfTheFrame) {
  ExpectLog(LogLevel::Error, "LoadScene: no scene named \"NoSuchScene\"");
  ExpectLog(LogLevel::Error, "LoadScene: no scene with build index -77");
  scene->LoadNow("LoadMenu");
  std::string sceneAfterCall;
  Make("btnPlay").AddComponent<MenuButton>(journal, "LoadPlay", sceneAfterCall);
  MakeLogged("later");
  Ref<GameObject> menu(scene->FindObjectByName("menu"));
  Frame();
  EXPECT_EQ(sceneAfterCall, "LoadMenu");
  // Everything of that frame ran in the old scene first.
  auto tail = journal.lines;
  auto at = [&](const std::string& l) { return std::find(tail.begin(), tail.end(), l) - tail.begin(); };
  EXPECT_LT(at("button.after-load-call"), at("later.update"));
  EXPECT_LT(at("later.gui"), at("menu.destroy"));
  EXPECT_LT(at("menu.destroy"), at("city.create"));
  EXPECT_EQ(scene->sceneName(), "LoadPlay");
  EXPECT_EQ(scene->sceneBuildIndex(), 13);
  EXPECT_FALSE(menu);
  EXPECT_EQ(scene->FindObjectByName("btnPlay"), nullptr);
  EXPECT_EQ(journal.Count("city.start"), 0);
  Frame();
  EXPECT_EQ(journal.Count("city.start"), 1);

  // By build index, from outside a frame: still at the frame's end.
  scene->LoadScene(11);
  EXPECT_EQ(scene->sceneName(), "LoadPlay");
  Frame();
  EXPECT_EQ(scene->sceneName(), "LoadMenu");
  scene->LoadScene("NoSuchScene");
  scene->LoadScene(-77);
  Frame();
  EXPECT_EQ(scene->sceneName(), "LoadMenu");
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(SceneLoading, ABackgroundLoadReportsProgressThenSwitches) {
  ExpectLog(LogLevel::Error, "LoadSceneAsync: no scene named \"NoSuchScene\"");
  scene->LoadNow("LoadMenu");
  auto op = scene->LoadSceneAsync("LoadPlay");
  EXPECT_FALSE(op->isDone);
  EXPECT_LT(op->progress, 0.9f);
  Frame();
  EXPECT_GE(op->progress, 0.9f);  // ready, switching at the next frame's end
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(scene->sceneName(), "LoadMenu");
  Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(scene->sceneName(), "LoadPlay");
  EXPECT_EQ(playBuilds, 1);

  // Held back, it waits at 0.9 until allowed.
  auto held = scene->LoadSceneAsync(11);
  held->allowSceneActivation = false;
  Frames(10);
  EXPECT_FLOAT_EQ(held->progress, 0.9f);
  EXPECT_FALSE(held->isDone);
  EXPECT_EQ(scene->sceneName(), "LoadPlay");
  held->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(held->isDone);
  EXPECT_EQ(scene->sceneName(), "LoadMenu");
  Frames(3);
  EXPECT_EQ(playBuilds, 1);

  auto bad = scene->LoadSceneAsync("NoSuchScene");
  EXPECT_TRUE(bad->isDone);
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SceneLoading, PersistentObjectsSurviveALoadAndOthersAreDestroyed) {
  scene->LoadNow("LoadMenu");
  GameObject& ads = Make("Lovin");
  ads.AddComponent<Logger>(journal, "ads");
  GameObject& adsChild = Make("banner", &ads.transform());
  adsChild.AddComponent<Logger>(journal, "banner");
  scene->DontDestroyOnLoad(adsChild);  // marks the whole tree from its root
  Ref<GameObject> adsRef(&ads), childRef(&adsChild);
  Frame();
  scene->LoadScene("LoadPlay");
  Frame();
  EXPECT_TRUE(adsRef);
  EXPECT_TRUE(childRef);
  EXPECT_TRUE(ads.persistent());
  EXPECT_EQ(journal.Count("ads.disable") + journal.Count("ads.destroy") + journal.Count("banner.destroy"), 0);
  EXPECT_EQ(journal.Count("menu.destroy"), 1);
  EXPECT_EQ(scene->FindObjectByName("menu"), nullptr);
  EXPECT_EQ(scene->FindObjectByName("Lovin"), &ads);
  Frame();
  EXPECT_EQ(journal.Count("ads.update"), 3);  // it keeps running in the new scene
  EXPECT_EQ(journal.Count("ads.start"), 1);
  // Clearing at the end of a run takes persistent objects too.
  scene->Clear();
  EXPECT_FALSE(adsRef);
  EXPECT_EQ(journal.Count("ads.destroy"), 1);
}

// Loads "at once" from inside a frame, which can only mean at the frame's end.
class EagerLoader : public Component {
 public:
  void Update() override {
    if (!loaded) loaded = scene().LoadNow("LoadPlay");
  }
  bool loaded = false;
};

TEST_F(SceneLoading, LoadNowInsideAFrameWaitsForTheFramesEnd) {
  scene->LoadNow("LoadMenu");
  Make("loader").AddComponent<EagerLoader>();
  for (int i = 0; i < 5; ++i) MakeLogged("extra" + std::to_string(i));
  Frame();
  EXPECT_EQ(journal.Count("extra4.update"), 1);  // the frame went on over the old scene
  EXPECT_EQ(journal.Count("extra4.late"), 1);
  EXPECT_EQ(scene->sceneName(), "LoadPlay");
  EXPECT_EQ(playBuilds, 1);
  EXPECT_EQ(scene->FindObjectByName("extra0"), nullptr);
}

// Leaves a scheduled call and a routine pending when its scene goes.
class Pending : public Component {
 public:
  explicit Pending(int& fired) : fired_(fired) { RegisterMethod("Fire", [this] { ++fired_; }); }
  void Start() override {
    Invoke("Fire", 0.5f);
    StartRoutine(Later());
  }

 private:
  Routine Later() {
    co_await WaitForSeconds(0.5f);
    ++fired_;
  }
  int& fired_;
};

TEST_F(SceneLoading, PendingWorkOfAnUnloadedSceneIsDropped) {
  int fired = 0;
  Scene::Register({"LoadPending", -1, [&](Scene& s) { s.CreateObject("p").AddComponent<Pending>(fired); }});
  scene->LoadNow("LoadPending");
  Frame();
  scene->LoadScene("LoadMenu");
  Frame();
  Frames(60);
  EXPECT_EQ(fired, 0);
}

TEST_F(SceneLoading, RegisteringMoreScenesWhileALoadIsPendingIsSafe) {
  scene->LoadNow("LoadMenu");
  scene->LoadScene("LoadPlay");
  for (int i = 0; i < 64; ++i) Scene::Register({"LoadFiller" + std::to_string(i), 1000 + i, nullptr});
  Frame();
  EXPECT_EQ(scene->sceneName(), "LoadPlay");
  EXPECT_EQ(playBuilds, 1);
}

}  // namespace
}  // namespace sky::test
