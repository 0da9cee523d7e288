// A set that has returned must survive the game's process being killed on the spot.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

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

}  // namespace
}  // namespace sky
