// Saved data on disk: a damaged file never stops the game and is never deleted.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_binary.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

TEST(SavedData, ACorruptStoreIsMovedAsideAndTheGameStartsOnDefaults) {
  ExpectLog(LogLevel::Error, "is damaged (not a database file");
  TempDir dir;
  const std::string garbage(4096, '\x5a');
  WriteFile(dir.File("prefs.sqlite"), garbage);
  RunResult r = RunSkyline({"--headless", "--scene", "GamePlay", "--frames", "10", "--data-dir", dir.path(), "--state",
                            dir.File("s.json")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("prefs.sqlite.corrupt-"), std::string::npos) << r.err;

  bool keptAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      keptAside = true;
      EXPECT_EQ(ReadFile(entry.path().string()), garbage);
    }
  }
  EXPECT_TRUE(keptAside);
  nlohmann::json s = ReadJson(dir.File("s.json"));
  EXPECT_TRUE(s["player"].is_object());
}

TEST(SavedData, PrefsToolRefusesMalformedValues) {
  TempDir dir;
  RunResult r = RunSkyline({"prefs", "set", "mission", "int", "two", "--data-dir", dir.path()});
  EXPECT_EQ(r.exitCode, 2);
  RunResult get = RunSkyline({"prefs", "get", "mission", "--data-dir", dir.path()});
  EXPECT_EQ(get.exitCode, 1);
}

}  // namespace
}  // namespace sky::test
