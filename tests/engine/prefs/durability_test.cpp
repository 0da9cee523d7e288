// A set that has returned must survive the game's process being killed on the spot.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace sky {
namespace {

using test::ScratchDir;

// In a child process, opens the store in `dataDir`, runs `body` on it and kills itself
// with SIGKILL while the store is still open: no destructors, no close, no flush. Returns
// true if the child died of that signal.
template <typename Body>
bool RunAndKill(const std::string& dataDir, Body body) {
  const pid_t child = fork();
  if (child == 0) {
    PreferenceStore store;
    if (!store.Open(dataDir)) _exit(4);
    body(store);
    kill(getpid(), SIGKILL);
    _exit(3);  // not reached
  }
  if (child < 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(PreferenceDurabilityTest, SetsSurviveSigkillRightAfterTheyReturn) {
  ScratchDir dir;
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    store.SetInt("coins", 10);
    store.SetString("UserName", "old");
  }
  ASSERT_TRUE(RunAndKill(dir.path(), [](PreferenceStore& store) {
    store.SetInt("coins", 20);
    store.SetString("UserName", "Ann");
    store.DeleteKey("none");
    store.SetFloat("Kill 10 enemies", 0.5f);
    store.SetInt("mission", 3);  // the last set, killed straight after
  }));
  // The kill left the log uncheckpointed: the values must come back from it.
  EXPECT_TRUE(std::filesystem::exists(dir.File("prefs.sqlite-wal")));

  PreferenceStore store;
  ASSERT_TRUE(store.Open(dir.path()));
  EXPECT_EQ(store.GetInt("coins"), 20);
  EXPECT_EQ(store.GetString("UserName"), "Ann");
  EXPECT_EQ(store.GetFloat("Kill 10 enemies"), 0.5f);
  EXPECT_EQ(store.GetInt("mission", -1), 3);
}

TEST(PreferenceDurabilityTest, DeletesSurviveSigkill) {
  ScratchDir dir;
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    store.SetInt("coins", 10);
    store.SetInt("Ammo", 30);
    store.Save();
  }
  ASSERT_TRUE(RunAndKill(dir.path(), [](PreferenceStore& store) {
    store.DeleteKey("coins");
  }));
  PreferenceStore store;
  ASSERT_TRUE(store.Open(dir.path()));
  EXPECT_FALSE(store.HasKey("coins"));
  EXPECT_EQ(store.GetInt("Ammo"), 30);
}

// The long run of this lives in bench/prefs: a writer killed at random moments (some while
// it is still opening the store and holds its lock) never loses a set that returned, and
// leaves a store that opens sound.
TEST(PreferenceDurabilityTest, WriterKilledAtRandomMomentsKeepsEveryCompletedSet) {
  ScratchDir dir;
  std::mt19937 random(3);
  int kept = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(report[0]);
      test::LogCapture quiet;
      PreferenceStore store;
      if (!store.Open(dir.path())) _exit(4);
      for (int value = kept + 1;; ++value) {
        if (!store.SetInt("soak", value) || write(report[1], &value, sizeof value) != sizeof value) _exit(3);
      }
    }
    close(report[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    int value = 0, reported = kept;
    while (read(report[0], &value, sizeof value) == sizeof value) reported = value;
    close(report[0]);

    test::LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(dir.path())) << store.saveProblem();
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    EXPECT_GE(store.GetInt("soak"), reported);
    kept = std::max(kept, store.GetInt("soak"));
  }
  EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace sky
