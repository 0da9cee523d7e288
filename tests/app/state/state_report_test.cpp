// The state report's sections over small scenes made here: what the widgets show, a load
// under way, the log's counts, and bytes that are not UTF-8.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/state_dump.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_stats.h"
#include "engine/time/time.h"
#include "engine/ui/widget_factory.h"
#include "game/core/game_controller.h"
#include "game/base/global_constant.h"

namespace sky::test {
namespace {

using nlohmann::json;

class StateSections : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    PreferenceStore::Instance().DeleteAll();
    log::ResetCounts();
  }
  void TearDown() override {
    scene_.Clear();
    PreferenceStore::Instance().DeleteAll();
  }
  json Report(bool runAFrame = true) {
    if (runAFrame) scene_.Frame(1.0 / 60.0);
    return json::parse(app::StateJson(scene_, stats_));
  }
  static bool Has(const json& list, const char* name) {
    for (const json& item : list)
      if (item == name) return true;
    return false;
  }

  Scene scene_;
  FrameStats stats_;
};

// A HUD-like canvas: a shown panel with a named text, a button with its label, an image;
// a hidden panel with its own text and button; a disabled text on a shown object.
TEST_F(StateSections, UiListsWhatIsShownByName) {
  Canvas& canvas = ui::CreateCanvas(scene_, "Hud");
  GameObject& main = ui::CreateWidget(canvas.gameObject(), "mainPannel").gameObject();
  ui::CreateText(main, "AmmoText", "12");
  ui::CreateButton(main, "btnPause", "Pause");
  ui::CreateImage(main, "healthBar");
  GameObject& over = ui::CreateWidget(canvas.gameObject(), "gameOver").gameObject();
  ui::CreateText(over, "overText", "Game Over");
  ui::CreateButton(over, "btnRestart", "Restart");
  over.SetActive(false);
  ui::CreateText(main, "muted", "off").setEnabled(false);

  const json ui = Report()["ui"];
  EXPECT_TRUE(Has(ui["panels"], "Hud")) << ui;
  EXPECT_TRUE(Has(ui["panels"], "mainPannel")) << ui;
  EXPECT_TRUE(Has(ui["panels"], "healthBar")) << ui;
  EXPECT_FALSE(Has(ui["panels"], "gameOver")) << ui;
  EXPECT_EQ(ui["buttons"], json::array({"btnPause"}));
  // The button's label is the button's, not a named text; hidden and disabled texts are not shown.
  EXPECT_EQ(ui["texts"], json({{"AmmoText", "12"}}));
}

TEST_F(StateSections, ABackgroundLoadIsReportedUntilItSwitches) {
  Scene::Register(SceneDefinition{"StateReportNext", -1, [](Scene& s) { s.CreateObject("Next"); }});
  EXPECT_TRUE(Report()["loading"].is_null());
  auto load = scene_.LoadSceneAsync("StateReportNext");
  load->allowSceneActivation = false;
  const json waiting = Report();
  ASSERT_TRUE(waiting["loading"].is_object()) << waiting["loading"];
  EXPECT_EQ(waiting["loading"]["scene"], "StateReportNext");
  EXPECT_FLOAT_EQ(waiting["loading"]["progress"].get<float>(), 0.9f);
  EXPECT_EQ(waiting["loading"]["allowSceneActivation"], false);
  load->allowSceneActivation = true;
  const json done = Report();
  EXPECT_TRUE(done["loading"].is_null());
  EXPECT_EQ(done["scene"], "StateReportNext");
}

TEST_F(StateSections, LogCountsWarningsAndErrorsEvenBelowTheThreshold) {
  const LogLevel level = log::Level();
  log::SetLevel(LogLevel::Off);
  log::Warning("one");
  log::Warning("two");
  log::Error("three");
  log::Info("not counted");
  log::SetLevel(level);
  EXPECT_EQ(Report()["log"], json({{"warnings", 2}, {"errors", 1}}));
}

// The player rides what it is attached under, named by the vehicle's root, only while
// the game says it rides.
TEST_F(StateSections, PlayerVehicleIsTheRootItRidesUnder) {
  auto& controller = scene_.CreateObject("GameController").AddComponent<game::GameController>();
  GameObject& car = scene_.CreateObject("PoliceCar");
  GameObject& seat = scene_.CreateObject("DriverSeat", &car.transform());
  GameObject& player = scene_.CreateObject("Player", &seat.transform());
  controller.plyr = &player;
  const struct {
    bool* flag;
    const char* name;
  } rides[] = {{&game::GlobalConstant::inCar, "inCar"},
               {&game::GlobalConstant::isOnBike, "isOnBike"},
               {&game::GlobalConstant::isOnVehicle, "isOnVehicle"}};
  // No frame runs: the controller would spawn its own player at its start.
  EXPECT_TRUE(Report(false)["player"]["vehicle"].is_null());
  for (const auto& ride : rides) {
    *ride.flag = true;
    EXPECT_EQ(Report(false)["player"]["vehicle"], "PoliceCar") << ride.name;
    *ride.flag = false;
  }
  game::GlobalConstant::inCar = true;
  player.transform().SetParent(nullptr);
  EXPECT_TRUE(Report(false)["player"]["vehicle"].is_null()) << "riding, but nothing holds the player";
  game::GlobalConstant::inCar = false;
}

// Saved keys and strings, and widget texts, come from outside the game's control.
TEST_F(StateSections, BytesThatAreNotUtf8AreReplacedNotRefused) {
  PreferenceStore::Instance().SetString("name\xff", "ok\xfe");
  ui::CreateText(ui::CreateCanvas(scene_, "Hud").gameObject(), "label", "\xc3");
  const json state = Report();
  const std::string key = "name\xef\xbf\xbd";  // U+FFFD
  ASSERT_TRUE(state["prefs"].contains(key)) << state["prefs"];
  EXPECT_EQ(state["prefs"][key]["value"], "ok\xef\xbf\xbd");
  EXPECT_EQ(state["ui"]["texts"]["label"], "\xef\xbf\xbd");
}

}  // namespace
}  // namespace sky::test
