// What opening the store makes of what it finds at its path: damage of every kind is moved
// aside once and a fresh store starts; a foreign database is moved aside untouched; a
// store another process has open is never moved; two processes opening one damaged store
// at once keep both their sets.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/prefs_test_support.h"
#include "tests/support/log_guard.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::FilesStartingWith;
using test::LogCapture;
using test::PatchByte;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// A store of ours with two keys, closed (so the main file holds everything).
void MakeStore(const std::string& dataDir) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(dataDir));
  store.SetInt("coins", 5);
  store.SetInt("mission", 3);
}

// Runs SQL on a database file of our own making, outside the store.
void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST(PreferenceOpenRulesTest, DamageOfEveryKindIsMovedAsideOnceAndAFreshStoreStarts) {
  sky::test::ExpectLog(LogLevel::Error, "is damaged (");
  const struct {
    const char* name;
    std::function<void(const ScratchDir&)> damage;
  } cases[] = {
      {"schema format byte 47 set to 5", [](const ScratchDir& dir) {
         MakeStore(dir.path());
         PatchByte(dir.File("prefs.sqlite"), 47, 5);
       }},
      {"read version byte 19 set to 3", [](const ScratchDir& dir) {
         MakeStore(dir.path());
         PatchByte(dir.File("prefs.sqlite"), 19, 3);
       }},
      {"-wal is a directory", [](const ScratchDir& dir) {
         MakeStore(dir.path());
         fs::create_directory(dir.File("prefs.sqlite-wal"));
       }},
      {"-shm is a FIFO", [](const ScratchDir& dir) {
         MakeStore(dir.path());
         fs::remove(dir.File("prefs.sqlite-shm"));
         ASSERT_EQ(mkfifo(dir.File("prefs.sqlite-shm").c_str(), 0644), 0);
       }},
      {"a stray -wal directory and no store", [](const ScratchDir& dir) {
         fs::create_directory(dir.File("prefs.sqlite-wal"));
       }},
      {"a FIFO at the path", [](const ScratchDir& dir) {
         ASSERT_EQ(mkfifo(dir.File("prefs.sqlite").c_str(), 0644), 0);
       }},
      {"a directory at the path", [](const ScratchDir& dir) { fs::create_directory(dir.File("prefs.sqlite")); }},
      {"a symbolic link at the path", [](const ScratchDir& dir) {
         MakeStore(dir.File("elsewhere"));
         fs::create_symlink(dir.File("elsewhere/prefs.sqlite"), dir.File("prefs.sqlite"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    c.damage(dir);
    LogCapture log;
    {
      PreferenceStore store;
      ASSERT_TRUE(store.Open(dir.path())) << store.saveProblem();
      EXPECT_TRUE(store.writable());
      EXPECT_TRUE(store.Entries().empty());
      EXPECT_TRUE(store.SetInt("coins", 9));
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File("prefs.sqlite"))));
    const auto aside = FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-", true);
    ASSERT_GE(aside.size(), 1u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("error: ", 0), 0u) << log.lines()[0];
    std::string mainName = aside[0];  // what the log names, even when only a -wal was there
    if (test::EndsWith(mainName, "-wal") || test::EndsWith(mainName, "-shm")) mainName.resize(mainName.size() - 4);
    EXPECT_NE(log.lines()[0].find(mainName + " "), std::string::npos) << log.lines()[0];

    PreferenceStore again;  // the fresh store passes: nothing more is moved
    ASSERT_TRUE(again.Open(dir.path()));
    EXPECT_EQ(again.GetInt("coins"), 9);
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-", true), aside);
    EXPECT_EQ(log.lines().size(), 1u);
    if (fs::exists(dir.File("elsewhere"))) {  // the link was moved, not what it points at
      PreferenceStore target;
      ASSERT_TRUE(target.Open(dir.File("elsewhere")));
      EXPECT_EQ(target.GetInt("coins"), 5);
    }
  }
}

TEST(PreferenceOpenRulesTest, ForeignDatabaseIsMovedAsideUntouched) {
  sky::test::ExpectLog(LogLevel::Error, "is not our store but a database of another program");
  const struct {
    const char* name;
    const char* sql;
  } cases[] = {
      {"tables of another program", "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)"},
      {"a prefs table of another shape", "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00')"},
      {"our table beside another", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                                   "CREATE TABLE extra (x)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    RunSql(dir.File("prefs.sqlite"), c.sql);
    const std::string bytes = ReadBytes(dir.File("prefs.sqlite"));
    LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_TRUE(store.Entries().empty());
    const auto aside = FilesStartingWith(dir.path(), "prefs.sqlite.foreign-", true);
    ASSERT_EQ(aside.size(), 1u) << "moved with no log files of its own";
    EXPECT_TRUE(ReadBytes(aside[0]) == bytes) << "the foreign file was changed (switched to WAL?)";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(aside[0]), std::string::npos) << log.lines()[0];
  }
}

// The damage verdict belongs to a process that has the store to itself: a second opener
// that finds the file damaged while another has it open leaves it alone.
TEST(PreferenceOpenRulesTest, StoreAnotherOpenerHoldsIsNeverMovedAside) {
  ScratchDir dir;
  MakeStore(dir.path());
  PreferenceStore first;
  ASSERT_TRUE(first.Open(dir.path()));
  WriteBytes(dir.File("prefs.sqlite"), std::string(4096, 'x'));

  LogCapture log;
  PreferenceStore second;
  EXPECT_FALSE(second.Open(dir.path()));
  EXPECT_FALSE(second.writable());
  EXPECT_NE(second.saveProblem().find("another process has it open"), std::string::npos) << second.saveProblem();
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
  EXPECT_TRUE(log.lines().empty());
}

// Both children open the damaged store at the same moment, set their own key and exit;
// afterwards both keys are there and exactly one damaged file was moved aside.
TEST(PreferenceOpenRulesTest, TwoOpenersOfOneDamagedStoreKeepBothSets) {
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchDir dir;
    WriteBytes(dir.File("prefs.sqlite"), std::string(4096, static_cast<char>('a' + round)));
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
      children[i] = fork();
      if (children[i] == 0) {
        close(gate[1]);
        char byte;
        if (read(gate[0], &byte, 1) < 0) _exit(5);  // wait for the start: the pipe closing
        LogCapture quiet;
        PreferenceStore store;
        if (!store.Open(dir.path())) _exit(4);
        _exit(store.SetInt("child" + std::to_string(i), i + 1) ? 0 : 3);
      }
    }
    close(gate[0]);
    close(gate[1]);
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    LogCapture quiet;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(store.GetInt("child0"), 1);
    EXPECT_EQ(store.GetInt("child1"), 2);
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").size(), 1u);
  }
}

}  // namespace
}  // namespace sky
