// A store that cannot be written still gives the game what it holds, says why nothing
// will be kept, and every set reports that it was not kept. Nothing is moved aside: the
// file is sound.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <fstream>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::FilesStartingWith;
using test::InChild;
using test::LogCapture;
using test::PatchByte;
using test::ScratchDir;

void MakeStore(const std::string& dataDir) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(dataDir));
  store.SetInt("coins", 5);
  store.SetInt("mission", 3);
}

// What every unwritable store must do, checked inside the child that opened it: the saved
// values read, a reason containing `reasonHas`, sets refused (yet seen by later reads
// when the store is an in-memory copy), no warning flood.
std::string CheckUnwritable(const std::string& dataDir, const std::string& reasonHas) {
  LogCapture log;
  PreferenceStore store;
  if (store.Open(dataDir)) return "opened as writable";
  if (store.writable()) return "writable() is true";
  if (!store.backedByFile()) return "the saved file was not read: " + store.saveProblem();
  if (store.saveProblem().find(reasonHas) == std::string::npos) return "reason: " + store.saveProblem();
  if (store.GetInt("mission") != 3 || store.GetInt("coins") != 5) return "saved values not read";
  if (store.SetInt("coins", 6) || store.SetInt("coins", 7) || store.DeleteKey("mission")) return "a set said kept";
  if (log.lines().size() > 1) return "more than one log line: " + log.lines()[1];
  return {};
}

TEST(PreferenceWriteProblemsTest, UnwritableStoresReadWhatTheyHoldAndSayWhy) {
  const struct {
    const char* name;
    std::function<void(const ScratchDir&)> setup;
    std::string reasonHas;
    bool unprivileged = false;
  } cases[] = {
      {"write version byte 18 set to 3", [](const ScratchDir& dir) { PatchByte(dir.File("prefs.sqlite"), 18, 3); },
       "cannot write"},
      {"read-only file", [](const ScratchDir& dir) { chmod(dir.File("prefs.sqlite").c_str(), 0444); }, "read-only",
       true},
      {"read-only data folder", [](const ScratchDir& dir) { chmod(dir.path().c_str(), 0555); }, "read-only", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    MakeStore(dir.path());
    chmod(dir.path().c_str(), 0777);  // so an unprivileged child may read (and, unless set up otherwise, write)
    for (const auto& entry : fs::directory_iterator(dir.path())) chmod(entry.path().c_str(), 0666);
    c.setup(dir);
    const std::string before = test::ReadBytes(dir.File("prefs.sqlite"));
    EXPECT_EQ(InChild([&] { return CheckUnwritable(dir.path(), c.reasonHas); }, c.unprivileged), "");
    chmod(dir.path().c_str(), 0777);
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.").size() <= 1u) << "something was moved aside";
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt").empty());
    EXPECT_TRUE(test::ReadBytes(dir.File("prefs.sqlite")) == before) << "the store's file changed";
  }
}

// A full disk: in a child with a mount namespace of its own, the store sits on a tiny
// filesystem filled up to the room for the shared-memory index and no more.
TEST(PreferenceWriteProblemsTest, FullDiskReadsWhatIsThereAndKeepsNothing) {
  ScratchDir dir;
  MakeStore(dir.File("source"));
  const std::string source = test::ReadBytes(dir.File("source/prefs.sqlite"));
  const std::string full = dir.File("full");
  fs::create_directory(full);
  const std::string result = InChild([&]() -> std::string {
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", full.c_str(), "tmpfs", 0, "size=256k") != 0) {
      return "skip";
    }
    test::WriteBytes(full + "/prefs.sqlite", source);
    test::WriteBytes(full + "/prefs.sqlite.lock", "");
    {
      std::ofstream filler(full + "/filler", std::ios::binary);
      const std::string block(4096, 'f');
      while (filler.write(block.data(), block.size()) && filler.flush()) {
      }
    }
    std::error_code ec;
    fs::resize_file(full + "/filler", fs::file_size(full + "/filler") - 32768, ec);
    std::string failure = CheckUnwritable(full, "cannot write");
    if (failure.empty() && test::ReadBytes(full + "/prefs.sqlite") != source) failure = "the store's file changed";
    umount(full.c_str());
    return failure;
  });
  if (result == "skip") GTEST_SKIP() << "cannot mount a small filesystem here";
  EXPECT_EQ(result, "");
}

// Another program holding the write lock past the wait: the store reads, refuses sets
// while the lock is held, and keeps them again once it is let go.
TEST(PreferenceWriteProblemsTest, WriterHoldingTheLockPastTheWaitThenLettingGo) {
  ScratchDir dir;
  MakeStore(dir.path());
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("prefs.sqlite").c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('other', 0, 1)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  LogCapture log;
  PreferenceStore store;
  EXPECT_FALSE(store.Open(dir.path()));
  EXPECT_NE(store.saveProblem().find("locked"), std::string::npos) << store.saveProblem();
  EXPECT_EQ(store.GetInt("mission"), 3);
  EXPECT_FALSE(store.SetInt("coins", 6));
  ASSERT_EQ(sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(writer);
  EXPECT_TRUE(store.SetInt("coins", 7));
  EXPECT_TRUE(store.writable());
  EXPECT_EQ(store.saveProblem(), "");
}

TEST(PreferenceWriteProblemsTest, NoFolderOrAFileForAFolderMeansNothingIsKept) {
  ScratchDir dir;
  test::WriteBytes(dir.File("not-a-folder"), "x");
  for (const std::string& dataDir : {std::string(), dir.File("not-a-folder")}) {
    SCOPED_TRACE(dataDir);
    PreferenceStore store;
    EXPECT_FALSE(store.Open(dataDir));
    EXPECT_FALSE(store.backedByFile());
    EXPECT_FALSE(store.saveProblem().empty());
    EXPECT_FALSE(store.SetInt("coins", 7));
    EXPECT_EQ(store.GetInt("coins"), 7) << "the run itself still remembers";
  }
}

}  // namespace
}  // namespace sky
