// A damaged store is moved aside with its bytes intact, one error line names both files,
// and the game goes on with a fresh empty store.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <random>

#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/prefs_test_support.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

using test::FilesStartingWith;
using test::LogCapture;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

std::string RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// Opens the store in `dir` over a damaged prefs.sqlite holding `bytes` and checks the whole
// recovery: moved aside intact, one error line naming both files, a working empty store.
void ExpectRecoveredFrom(const ScratchDir& dir, const std::string& bytes) {
  const std::string file = dir.File("prefs.sqlite");
  WriteBytes(file, bytes);
  LogCapture log;
  PreferenceStore store;
  ASSERT_TRUE(store.Open(dir.path()));
  EXPECT_EQ(store.path(), file);
  EXPECT_TRUE(store.Entries().empty());

  const auto aside = FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadBytes(aside[0]) == bytes) << "the damaged file's bytes changed";
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string& line = log.lines()[0];
  EXPECT_EQ(line.rfind("error: ", 0), 0u) << line;
  EXPECT_NE(line.find(file + " "), std::string::npos) << line;
  EXPECT_NE(line.find(aside[0]), std::string::npos) << line;

  store.SetInt("coins", 5);
  PreferenceStore again;
  ASSERT_TRUE(again.Open(dir.path()));
  EXPECT_EQ(again.GetInt("coins"), 5);
}

TEST(PreferenceCorruptionTest, RandomBytesAreMovedAsideWithTheirLogFiles) {
  ExpectLog(LogLevel::Error, "is damaged (not a database file");
  ScratchDir dir;
  const std::string wal = RandomBytes(1000, 2);
  const std::string shm = RandomBytes(500, 3);
  WriteBytes(dir.File("prefs.sqlite-wal"), wal);
  WriteBytes(dir.File("prefs.sqlite-shm"), shm);
  ExpectRecoveredFrom(dir, RandomBytes(8192, 1));

  const auto aside = FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-", true);
  ASSERT_EQ(aside.size(), 3u);  // the file, then its -shm and -wal under the new name
  EXPECT_EQ(aside[1], aside[0] + "-shm");
  EXPECT_EQ(aside[2], aside[0] + "-wal");
  EXPECT_TRUE(ReadBytes(aside[1]) == shm) << "the -shm file's bytes changed";
  EXPECT_TRUE(ReadBytes(aside[2]) == wal) << "the -wal file's bytes changed";
}

// A real store with enough keys to span many pages, saved so the main file holds it all.
std::string SavedStoreBytes(const ScratchDir& dir) {
  {
    PreferenceStore store;
    EXPECT_TRUE(store.Open(dir.File("whole")));
    for (int i = 0; i < 400; ++i) {
      store.SetString("key" + std::to_string(i), std::string(60, static_cast<char>('a' + i % 26)));
    }
    store.Save();
  }
  return ReadBytes(dir.File("whole/prefs.sqlite"));
}

TEST(PreferenceCorruptionTest, TruncatedStoresAreMovedAside) {
  ExpectLog(LogLevel::Error, "is damaged (database disk image is malformed");
  ScratchDir source;
  const std::string whole = SavedStoreBytes(source);
  ASSERT_GT(whole.size(), 8u * 4096u);
  for (const size_t cut : {size_t{50}, size_t{100}, size_t{4096}, whole.size() / 2, whole.size() - 4096}) {
    SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
    ScratchDir dir;
    ExpectRecoveredFrom(dir, whole.substr(0, cut));
  }
}

// Names already taken by an earlier recovery are never reused or overwritten.
TEST(PreferenceCorruptionTest, SecondDamageInTheSameSecondGetsItsOwnName) {
  ExpectLog(LogLevel::Error, "is damaged (not a database file");
  ScratchDir dir;
  for (uint32_t seed = 10; seed < 13; ++seed) {
    WriteBytes(dir.File("prefs.sqlite"), RandomBytes(4096, seed));
    LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(dir.path()));
  }
  const auto aside = FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-");
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> contents;
  for (const auto& path : aside) contents.push_back(ReadBytes(path));
  std::sort(contents.begin(), contents.end());
  std::vector<std::string> expected = {RandomBytes(4096, 10), RandomBytes(4096, 11), RandomBytes(4096, 12)};
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(contents == expected) << "a damaged file was overwritten or changed";
}

}  // namespace
}  // namespace sky
