/*
 * Checks the store's contract through its public calls. The first tests use stores that are never
 * opened, so set, typed get, delete and listing run with no file behind them. The file tests open
 * a store in a scratch folder, let it close or save, and read the result through a second store
 * object, so what is compared has been through the disk. The last test changes environment
 * variables to see which data folder follows from them.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "tests/engine/prefs/prefs_test_support.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

using test::LogCapture;
using test::ScratchDir;

// None of these defaults is a value the table below stores, and none is zero or empty. A getter
// that converted a value of another type, or returned 0 instead of the caller's default, therefore
// gives a visible mismatch.
constexpr int32_t kIntDefault = -77;
constexpr float kFloatDefault = 12.5f;
const std::string kStringDefault = "fallback";

// What a key reads as through each typed getter, given the caller's defaults above.
struct Reads {
  int32_t asInt;
  float asFloat;
  std::string asString;
};

Reads ReadAll(const PreferenceStore& store, const std::string& key) {
  return {store.GetInt(key, kIntDefault), store.GetFloat(key, kFloatDefault), store.GetString(key, kStringDefault)};
}

// Each value comes back exactly through its own getter, and every other getter gives the
// caller's default, as if the key were absent.
TEST(PreferenceStoreTest, ValuesKeepTheirTypeAndMismatchedReadsGiveTheDefault) {
  PreferenceStore store;
  // The explicit length 3 keeps the zero byte and the b after it; built from the literal alone,
  // the string would end after a.
  const std::string withNul("a\0b", 3);
  store.SetInt("coins", 1500);
  store.SetInt("min", std::numeric_limits<int32_t>::min());
  store.SetInt("max", std::numeric_limits<int32_t>::max());
  store.SetFloat("progress", 0.1f);
  // The smallest subnormal float becomes 0 if a step flushes it, and the next value has the
  // largest finite magnitude, so both ends of the range are covered.
  store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  store.SetFloat("huge", -std::numeric_limits<float>::max());
  store.SetString("UserName", "Ann \"Ace\" O'Lee");
  store.SetString("empty", "");
  store.SetString("bytes", withNul);
  store.SetString("city", "Zürich 東京");
  // Keys reach SQL only as bound values, so text that looks like SQL is just a key.
  store.SetInt("x'); DROP TABLE prefs; --", 9);

  // The row for the key "empty" expects an empty string, not the fallback: a stored empty string
  // counts as present, unlike the absent key in the last row.
  const struct {
    std::string key;
    Reads expected;
  } cases[] = {
      {"coins", {1500, kFloatDefault, kStringDefault}},
      {"min", {std::numeric_limits<int32_t>::min(), kFloatDefault, kStringDefault}},
      {"max", {std::numeric_limits<int32_t>::max(), kFloatDefault, kStringDefault}},
      {"progress", {kIntDefault, 0.1f, kStringDefault}},
      {"tiny", {kIntDefault, std::numeric_limits<float>::denorm_min(), kStringDefault}},
      {"huge", {kIntDefault, -std::numeric_limits<float>::max(), kStringDefault}},
      {"UserName", {kIntDefault, kFloatDefault, "Ann \"Ace\" O'Lee"}},
      {"empty", {kIntDefault, kFloatDefault, ""}},
      {"bytes", {kIntDefault, kFloatDefault, withNul}},
      {"city", {kIntDefault, kFloatDefault, "Zürich 東京"}},
      {"x'); DROP TABLE prefs; --", {9, kFloatDefault, kStringDefault}},
      {"absent", {kIntDefault, kFloatDefault, kStringDefault}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const Reads got = ReadAll(store, c.key);
    EXPECT_EQ(got.asInt, c.expected.asInt);
    EXPECT_EQ(got.asFloat, c.expected.asFloat);
    EXPECT_EQ(got.asString, c.expected.asString);
    EXPECT_EQ(store.HasKey(c.key), c.key != "absent");
  }
  EXPECT_EQ(store.Entries().size(), 11u);
}

TEST(PreferenceStoreTest, DefaultsWithoutExplicitDefaultAreZeroAndEmpty) {
  PreferenceStore store;
  // The text would parse as 2, yet the numeric reads below give 0, because a string is not
  // converted for them.
  store.SetString("mission", "2");
  EXPECT_EQ(store.GetInt("mission"), 0);
  EXPECT_EQ(store.GetFloat("mission"), 0.0f);
  EXPECT_EQ(store.GetString("coins"), "");
}

TEST(PreferenceStoreTest, NanFloatReadsBackAsNan) {
  PreferenceStore store;
  store.SetFloat("progress", std::numeric_limits<float>::quiet_NaN());
  // NaN compares unequal to itself, so equality cannot be used here. The default 1.0 would show up
  // if the stored NaN were taken for a missing value.
  EXPECT_TRUE(std::isnan(store.GetFloat("progress", 1.0f)));
  EXPECT_EQ(store.GetInt("progress", 4), 4);
}

TEST(PreferenceStoreTest, SetReplacesValueAndType) {
  PreferenceStore store;
  store.SetInt("mission", 1);
  store.SetInt("mission", 2);
  EXPECT_EQ(store.GetInt("mission"), 2);
  store.SetString("mission", "two");
  EXPECT_EQ(store.GetInt("mission", -1), -1);
  EXPECT_EQ(store.GetString("mission"), "two");
  const auto entries = store.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, PreferenceType::String);
  EXPECT_EQ(entries[0].stringValue, "two");
}

TEST(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
  PreferenceStore store;
  store.SetInt("coins", 5);
  store.SetFloat("speed", 2.0f);
  store.SetString("UserName", "Ann");
  store.DeleteKey("coins");
  store.DeleteKey("never-there");
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(store.GetInt("coins", 3), 3);
  EXPECT_TRUE(store.HasKey("speed"));
  EXPECT_TRUE(store.HasKey("UserName"));
  store.DeleteAll();
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_FALSE(store.HasKey("speed"));
  store.SetInt("coins", 1);  // still usable afterwards
  EXPECT_EQ(store.GetInt("coins"), 1);
}

TEST(PreferenceStoreTest, EntriesAreSortedByKeyBytesWithTheirValues) {
  PreferenceStore store;
  store.SetInt("b", 1);
  store.SetString("a", "x");
  store.SetFloat("B", 0.5f);
  store.SetInt("aa", 2);
  // The keys went in as b, a, B, aa. By byte value B is 0x42 and a is 0x61, so B comes first; a
  // precedes aa because it is its prefix.
  const auto entries = store.Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].key, "B");
  EXPECT_EQ(entries[0].type, PreferenceType::Float);
  EXPECT_EQ(entries[0].floatValue, 0.5f);
  EXPECT_EQ(entries[1].key, "a");
  EXPECT_EQ(entries[1].stringValue, "x");
  EXPECT_EQ(entries[2].key, "aa");
  EXPECT_EQ(entries[2].intValue, 2);
  EXPECT_EQ(entries[3].key, "b");
  EXPECT_EQ(entries[3].type, PreferenceType::Int);
}

TEST(PreferenceStoreTest, ProcessStoreWorksInMemoryBeforeOpen) {
  PreferenceStore& store = PreferenceStore::Instance();
  EXPECT_EQ(&store, &PreferenceStore::Instance());
  EXPECT_EQ(store.path(), "");
  store.SetInt("instance-test", 3);
  EXPECT_EQ(PreferenceStore::Instance().GetInt("instance-test"), 3);
  // The instance is shared across the process, so a key left here would be seen by later tests
  // that use it.
  store.DeleteKey("instance-test");
}

TEST(PreferenceStoreFileTest, ValuesSurviveReopenAndReadsCreateNothing) {
  ScratchDir dir;
  const std::string dataDir = dir.File("deep/er/skyline");  // folders made with parents
  {
    // The inner scope destroys this store before the second one opens the same folder, so the
    // values read below cannot come from this object's memory.
    PreferenceStore store;
    ASSERT_TRUE(store.Open(dataDir));
    EXPECT_EQ(store.path(), dataDir + "/prefs.sqlite");
    store.SetInt("mission", 4);
    store.SetFloat("Kill 10 enemies", 0.75f);
    store.SetString("UserName", "Ann");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    EXPECT_EQ(store.GetInt("healthpack", 6), 6);
    EXPECT_FALSE(store.HasKey("FIRSTTIMEOPENING"));
  }
  PreferenceStore store;
  ASSERT_TRUE(store.Open(dataDir));
  EXPECT_EQ(store.GetInt("mission"), 4);
  EXPECT_EQ(store.GetFloat("Kill 10 enemies"), 0.75f);
  EXPECT_EQ(store.GetString("UserName"), "Ann");
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_FALSE(store.HasKey("healthpack"));
  EXPECT_EQ(store.Entries().size(), 3u);
}

// After Save the main file alone holds everything: a copy of it without its log reads the
// same values.
TEST(PreferenceStoreFileTest, SaveWritesEverythingIntoTheMainFile) {
  ScratchDir dir;
  PreferenceStore store;
  ASSERT_TRUE(store.Open(dir.File("a")));
  store.SetInt("coins", 250);
  store.SetString("UserName", "Ann");
  store.Save();
  std::filesystem::create_directories(dir.File("b"));
  // The first store is still open, so the copy cannot owe its contents to a close. A value still
  // held in the -wal file would be lacking from it.
  std::filesystem::copy_file(dir.File("a/prefs.sqlite"), dir.File("b/prefs.sqlite"));

  PreferenceStore copy;
  ASSERT_TRUE(copy.Open(dir.File("b")));
  EXPECT_EQ(copy.GetInt("coins"), 250);
  EXPECT_EQ(copy.GetString("UserName"), "Ann");
}

// Restores one environment variable when the test ends.
class EnvGuard {
 public:
  // Keeps the pointer, not a copy of the name, so the name must outlive the guard; the string
  // literals used below do.
  explicit EnvGuard(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    // Copied because a later setenv may invalidate the memory getenv points to.
    if (value) saved_ = value;
    // Separates a variable that was unset from one set to an empty string, which saved_ alone
    // cannot tell apart.
    had_ = value != nullptr;
  }
  ~EnvGuard() {
    if (had_) {
      setenv(name_, saved_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

TEST(DefaultDataDirTest, FollowsXdgDataHomeElseHome) {
  // Both guards must come before the first setenv, or they would save the test's values as the old
  // ones.
  EnvGuard xdg("XDG_DATA_HOME");
  EnvGuard home("HOME");
  setenv("HOME", "/home/ann", 1);
  setenv("XDG_DATA_HOME", "/data/ann", 1);
  EXPECT_EQ(DefaultDataDir(), "/data/ann/skyline");
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(DefaultDataDir(), "/home/ann/.local/share/skyline");
  setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored by the XDG rules
  EXPECT_EQ(DefaultDataDir(), "/home/ann/.local/share/skyline");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(), "/home/ann/.local/share/skyline");
}

}  // namespace
}  // namespace sky
