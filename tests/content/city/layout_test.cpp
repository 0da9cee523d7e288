// The layout file: the built-in one parses; malformed files are refused with a line that
// names the fault, and loading one falls back to the built-in layout with a log line.
#include "content/city/city_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/log_guard.h"

namespace sky::content::city {

using sky::test::ExpectLog;
namespace {

// Feeds layout text to the parser and layout files to the loader, and checks what each makes of
// good and bad input. The parser gives back either a layout or nothing plus an error text, while
// the loader returns a layout even on failure and reports the fault through the log. Most inputs
// are the built-in layout with a small edit, so a refusal can be traced to that edit. A log sink
// swapped in for the length of a scope collects the loader's error lines.
TEST(CityLayout, TheBuiltInLayoutParsesWithElevenMissionsAndTheFourViews) {
  std::string error;
  auto layout = ParseLayout(BuiltInLayoutText(), error);
  ASSERT_TRUE(layout) << error;
  EXPECT_EQ(layout->missions.size(), 11u);
  for (size_t n = 0; n < layout->missions.size(); ++n) EXPECT_EQ(layout->missions[n].mission, static_cast<int>(n));
  for (const char* view : {"street", "wheel", "water", "aerial"}) {
    bool found = false;
    for (const ViewpointSpec& v : layout->viewpoints) found |= v.name == view;
    EXPECT_TRUE(found) << view;
  }
  EXPECT_FLOAT_EQ(layout->poolWaterHeight, 18.0f);
  EXPECT_GT(layout->pavementHeight(), layout->poolWaterHeight);
  EXPECT_EQ(BuiltInLayout().name, layout->name);
}

// The built-in file with one change made to it.
std::string Edited(const std::function<void(nlohmann::json&)>& edit) {
  // Parsed afresh on each call, so one case's edit cannot leak into the next.
  nlohmann::json j = nlohmann::json::parse(BuiltInLayoutText());
  edit(j);
  return j.dump();
}

TEST(CityLayout, MalformedFilesAreRefusedNamingTheFault) {
  struct Case {
    std::string text;
    std::string fault;
  };
  // Some faults depend on more than the edited value. Floors of 9 and 3 fail on the second number
  // because the first becomes its lower limit, hence "from 9 to 80". Renumbering mission 4 as 3 is
  // reported as a duplicate, though it leaves 4 missing as well. In the first case the text is ten
  // characters long, so column 11 is just past its end.
  const std::vector<Case> cases = {
      {"{ \"grid\": ", "city layout: line 1, column 11: not valid JSON"},
      {"[1, 2, 3]", "city layout: top level: expected an object, got [1,2,3]"},
      {"{\"version\": 1e400}", "city layout: line 1, column 13: not valid JSON (number overflow parsing '1e400')"},
      {Edited([](auto& j) { j.erase("grid"); }), "grid: expected an object, got nothing"},
      {Edited([](auto& j) { j["grid"]["columns"] = 0; }), "grid.columns: expected a whole number from 1 to 40, got 0"},
      {Edited([](auto& j) { j["grid"]["block_size"] = "wide"; }), "grid.block_size: expected a number from 20 to 400, got \"wide\""},
      {Edited([](auto& j) { j["places"][2]["kind"] = "bank"; }), "places[2].kind: expected one of pool, gun_shop, gym, club, pizza_shop, police_station, helipad, car_showroom, garage, parking_lot, wheel_checkpoint, got \"bank\""},
      {Edited([](auto& j) { j["places"][3]["name"] = j["places"][2]["name"]; }), "places[3].name: \"GunShop0\" is used twice"},
      {Edited([](auto& j) { j["places"][2]["facing"] = "up"; }), "places[2].facing: expected one of north, east, south, west, got \"up\""},
      {Edited([](auto& j) { j["missions"][4]["mission"] = 3; }), "mission 3 is given twice"},
      {Edited([](auto& j) { j["missions"].erase(4); }), "mission 4 is missing"},
      {Edited([](auto& j) { j["missions"][0]["spawn"] = {1, 2, 3}; }), "missions[0].spawn: expected a list of 2, got [1,2,3]"},
      // A spawn off the city's ground would drop the player into nothing.
      {Edited([](auto& j) { j["missions"][2]["spawn"] = {5000, 40}; }), "missions[2].spawn: lies outside the city's ground"},
      {Edited([](auto& j) { j["missions"][2]["spawn"] = {0, -260}; }), "missions[2].spawn: lies outside the city's ground"},
      {Edited([](auto& j) { j["viewpoints"] = nlohmann::json::array(); }), "viewpoints: expected a list of at least 1, got []"},
      {Edited([](auto& j) { j["areas"][1]["cells"] = {3, 0, 3, 1}; }), "overlaps area \"WheelPark\""},
      {Edited([](auto& j) { j["areas"][0]["cells"] = {3, 0, 99, 0}; }), "areas[0].cells[2]: expected a whole number from 0 to 7, got 99"},
      {Edited([](auto& j) { j["districts"][0]["floors"] = {9, 3}; }), "districts[0].floors[1]: expected a whole number from 9 to 80, got 3"},
      {Edited([](auto& j) { j["pool_water_height"] = 30; }), "pool_water_height: must lie below the pavements"},
      {Edited([](auto& j) { j["waterfront"]["sea_level"] = 40; }), "waterfront.sea_level: must lie below the ground"},
      {Edited([](auto& j) { j["version"] = 2; }), "version: only version 1 is known"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseLayout(c.text, error)) << c.fault;
    // Matched as a part of the message, so a case may leave out the words around its fault.
    EXPECT_NE(error.find(c.fault), std::string::npos) << "error: " << error << "\nexpected: " << c.fault;
  }
}

// Collects log lines of level Error and above while it lives, and puts the earlier sink back when
// it goes. The sink holds a pointer to this object, so it must stay where it was made, and nested
// captures must end in reverse order, as scopes do.
class LogCapture {
 public:
  LogCapture() {
    old_ = log::SetSink([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Error) lines.emplace_back(text);
    });
  }
  ~LogCapture() { log::SetSink(old_); }
  std::vector<std::string> lines;

 private:
  log::Sink old_;
};

TEST(CityLayout, AMissingOrMalformedFileIsLoggedAndTheBuiltInLayoutUsed) {
  ExpectLog(LogLevel::Error, "places[0].position: expected a list, got \"here\"; using the built-in layout");
  ExpectLog(LogLevel::Error, "cannot read the file; using the built-in layout");
  const std::string dir = ::testing::TempDir();
  const std::string bad = dir + "/bad_city_layout.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loader opens it.
  std::ofstream(bad) << Edited([](auto& j) { j["places"][0]["position"] = "here"; });
  for (const std::string& path : {bad, dir + "/no_such_layout.json"}) {
    // Made anew for each path, so the count of exactly one line below belongs to this load alone.
    LogCapture capture;
    CityLayout layout = LoadLayoutFile(path);
    EXPECT_EQ(layout.name, BuiltInLayout().name);
    EXPECT_EQ(layout.places.size(), BuiltInLayout().places.size());
    ASSERT_EQ(capture.lines.size(), 1u) << path;
    EXPECT_NE(capture.lines[0].find(path), std::string::npos) << capture.lines[0];
    EXPECT_NE(capture.lines[0].find("using the built-in layout"), std::string::npos) << capture.lines[0];
  }
  LogCapture capture;
  LoadLayoutFile(bad);
  EXPECT_NE(capture.lines.at(0).find("places[0].position: expected a list, got \"here\""), std::string::npos) << capture.lines[0];
}

TEST(CityLayout, SpawnsOnTheQuayAndThePierAreOnTheGround) {
  std::string error;
  // Being on the ground is not a plain limit on the second coordinate: {0, -260} is refused in the
  // cases above, while {200, -270} is further out and accepted because the pier is there.
  auto layout = ParseLayout(Edited([](auto& j) {
                              j["missions"][1]["spawn"] = {-300, -200};  // the quay
                              j["missions"][2]["spawn"] = {200, -270};   // the pier's end
                            }),
                            error);
  ASSERT_TRUE(layout) << error;
  // A spawn is a pair on the ground plane, so its y holds the second number of the list, not a
  // height.
  EXPECT_FLOAT_EQ(layout->missions[2].spawn.y, -270);
}

TEST(CityLayout, AGoodFileIsReadAsWritten) {
  const std::string path = ::testing::TempDir() + "/small_city_layout.json";
  std::ofstream(path) << Edited([](auto& j) {
    j["name"] = "Small";
    j["grid"]["columns"] = 9;
  });
  LogCapture capture;
  CityLayout layout = LoadLayoutFile(path);
  // A fallback would have logged an error, so silence together with the new name shows the file
  // itself was used.
  EXPECT_TRUE(capture.lines.empty());
  EXPECT_EQ(layout.name, "Small");
  EXPECT_EQ(layout.grid.columns, 9);
}

}  // namespace
}  // namespace sky::content::city
