// The typed readers: each bad input gives exactly one line naming the file, the path
// inside it and what was expected; good input reads as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/data_table.h"

namespace sky::data {
namespace {

// A small table as a game would read it.
struct Gun {
  std::string name;
  float rate = 0;
  int clip = 0;
  // Index into the list given to Choice in ReadGuns: pistol is 0 and rifle is 1, so reordering
  // that list changes the stored values.
  int kind = 0;
  Vec2 spread;
  // The underscore is there because auto is a C++ keyword; the key in the file is plain "auto".
  bool auto_ = false;
};
// Reads straight through without checking for failures. A bad value is noted by the reader that
// meets it and reading goes on, so a Gun may hold meaningless fields until ReadTable has turned
// the noted faults into a refusal.
std::vector<Gun> ReadGuns(const Value& root) {
  std::vector<Gun> guns;
  // At least one entry is required, so an empty list is a fault and not an empty table.
  for (const Value& g : root["guns"].List(1)) {
    Gun gun;
    gun.name = g["name"].Name();
    gun.rate = g["rate"].Number(0.01f, 10);
    // The default 10 stands in only when the key is absent. A value that is present but wrong,
    // such as 2.5, is still a fault.
    gun.clip = g["clip"].IntegerOr(1, 100, 10);
    gun.kind = g["kind"].Choice({"pistol", "rifle"});
    gun.spread = g["spread"].Pair(0, 5);
    gun.auto_ = g["auto"].FlagOr(false);
    guns.push_back(gun);
  }
  return guns;
}

// Runs text that must be refused and hands back the message. The check is non-fatal, so if the
// text is accepted the test goes on and the caller's comparison fails as well.
std::string ErrorOf(const std::string& text) {
  std::string error;
  EXPECT_FALSE(ReadTable<std::vector<Gun>>(Document::Parse(text, "guns.json"), ReadGuns, error)) << text;
  return error;
}

// The first gun leaves out clip and auto and the second sets both, so one table covers the
// defaults and the written values.
constexpr const char* kGood = R"({"guns": [{"name": "Pistol", "rate": 0.2, "kind": "pistol", "spread": [1, 2]},
  {"name": "Rifle", "rate": 0.1, "clip": 30, "kind": "rifle", "spread": [0.5, 0.5], "auto": true}]})";

TEST(DataReader, AGoodFileReadsAsWrittenWithDefaultsForWhatIsLeftOut) {
  std::string error;
  auto guns = ReadTable<std::vector<Gun>>(Document::Parse(kGood, "guns.json"), ReadGuns, error);
  // Stops here on a refusal, since the lines below dereference the result.
  ASSERT_TRUE(guns) << error;
  ASSERT_EQ(guns->size(), 2u);
  EXPECT_EQ((*guns)[0].name, "Pistol");
  EXPECT_EQ((*guns)[0].clip, 10);
  EXPECT_FALSE((*guns)[0].auto_);
  EXPECT_EQ((*guns)[1].kind, 1);
  EXPECT_EQ((*guns)[1].clip, 30);
  EXPECT_FLOAT_EQ((*guns)[1].spread.y, 0.5f);
  EXPECT_TRUE((*guns)[1].auto_);
}

TEST(DataReader, EachBadValueNamesFilePathAndWhatWasExpected) {
  struct Case {
    std::string text, error;
  };
  // One good gun with the list left open. Each case adds a second gun and closes the brackets, so
  // the path must say guns[1], which also shows that the index is counted.
  const std::string lead = R"({"guns": [{"name": "Pistol", "rate": 0.2, "kind": "pistol", "spread": [1, 2]}, )";
  // The large numbers must not be narrowed before the range check: 1e300 does not fit a float, and
  // 18446744073709551615 is the largest unsigned 64-bit value, which would wrap to -1 as a signed
  // one. Parse errors point at the spot in the text: {"guns": [ is 10 characters long, so the
  // missing value is reported at column 11. In the case with "1e400" as a name, column 27 is the
  // bare number and not the quoted look-alike before it.
  const std::vector<Case> cases = {
      {"[1, 2]", "guns.json: top level: expected an object, got [1,2]"},
      {"{}", "guns.json: guns: expected a list, got nothing"},
      {R"({"guns": []})", "guns.json: guns: expected a list of at least 1, got []"},
      {R"({"guns": [7]})", "guns.json: guns[0]: expected an object, got 7"},
      {lead + R"({"name": "", "rate": 0.1, "kind": "rifle", "spread": [0, 0]}]})",
       "guns.json: guns[1].name: expected a name (a string that is not empty), got \"\""},
      {lead + R"({"name": "R", "rate": "fast", "kind": "rifle", "spread": [0, 0]}]})",
       "guns.json: guns[1].rate: expected a number from 0.01 to 10, got \"fast\""},
      {lead + R"({"name": "R", "rate": 1e300, "kind": "rifle", "spread": [0, 0]}]})",
       "guns.json: guns[1].rate: expected a number from 0.01 to 10, got 1e+300"},
      {lead + R"({"name": "R", "rate": 0.1, "clip": 2.5, "kind": "rifle", "spread": [0, 0]}]})",
       "guns.json: guns[1].clip: expected a whole number from 1 to 100, got 2.5"},
      {lead + R"({"name": "R", "rate": 0.1, "clip": 18446744073709551615, "kind": "rifle", "spread": [0, 0]}]})",
       "guns.json: guns[1].clip: expected a whole number from 1 to 100, got 18446744073709551615"},
      {lead + R"({"name": "R", "rate": 0.1, "kind": "bazooka", "spread": [0, 0]}]})",
       "guns.json: guns[1].kind: expected one of pistol, rifle, got \"bazooka\""},
      {lead + R"({"name": "R", "rate": 0.1, "kind": "rifle", "spread": [0, 0, 0]}]})",
       "guns.json: guns[1].spread: expected a list of 2, got [0,0,0]"},
      {lead + R"({"name": "R", "rate": 0.1, "kind": "rifle", "spread": [0, -1]}]})",
       "guns.json: guns[1].spread[1]: expected a number from 0 to 5, got -1"},
      {lead + R"({"name": "R", "rate": 0.1, "kind": "rifle", "spread": [0, 0], "auto": 1}]})",
       "guns.json: guns[1].auto: expected true or false, got 1"},
      {lead + R"({"rate": 0.1, "kind": "rifle", "spread": [0, 0]}]})",
       "guns.json: guns[1].name: expected a name (a string that is not empty), got nothing"},
      // Bad JSON of every kind is a refusal with a place in the text, never a throw.
      {R"({"guns": [)", "guns.json: line 1, column 11: not valid JSON (syntax error while parsing value"},
      {"{\n  \"guns\": [{\"rate\": 1e400}]\n}", "guns.json: line 2, column 21: not valid JSON (number overflow parsing '1e400')"},
      {R"({"name": "1e400", "rate": 1e400})", "guns.json: line 1, column 27: not valid JSON (number overflow"},
      {"", "guns.json: line 1, column 1: not valid JSON"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.text);
    // Only the start is compared, because some expected texts stop where the JSON parser's own
    // wording begins. If the error is shorter than expected, substr returns what there is and the
    // comparison fails normally.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << "input: " << c.text;
  }
}

TEST(DataReader, SeveralFaultsReportTheFirstAndHowManyMore) {
  // Two faults: the name is a number, and the rate 0 is below 0.01. The one read first is shown in
  // full and the other only adds to the count.
  EXPECT_EQ(ErrorOf(R"({"guns": [{"name": 1, "rate": 0, "kind": "pistol", "spread": [1, 2]}]})"),
            "guns.json: guns[0].name: expected a name (a string that is not empty), got 1 (and 1 more)");
}

TEST(DataReader, ATableCheckOfItsOwnNamesThePath) {
  std::string error;
  // A reader can add rules that the typed readers do not know. Fail notes the fault on the value
  // it is called on, so the path in the message comes from that value.
  auto read = [](const Value& root) {
    std::vector<std::string> names;
    for (const Value& g : root["guns"].List()) {
      names.push_back(g["name"].Name());
      // Compares the name just added with the earlier ones only. Writing i + 1 < size leaves the
      // newest out, since it would always match itself.
      for (size_t i = 0; i + 1 < names.size(); ++i)
        if (names[i] == names.back()) g["name"].Fail("\"" + names.back() + "\" is used twice");
    }
    return names;
  };
  EXPECT_FALSE(ReadTable<std::vector<std::string>>(
      Document::Parse(R"({"guns": [{"name": "A"}, {"name": "A"}]})", "g.json"), read, error));
  // The second use is blamed, not the first, because the clash is only seen when guns[1] is read.
  EXPECT_EQ(error, "g.json: guns[1].name: \"A\" is used twice");
}

}  // namespace
}  // namespace sky::data
