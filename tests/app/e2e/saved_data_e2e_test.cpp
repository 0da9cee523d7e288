// Saved data on disk: a damaged file never stops the game and is never deleted; a store
// that cannot be written is still read, and the game says once that nothing will be kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "run_binary.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// Runs the real program on a temporary data folder and judges it by exit code, printed text and
// the files left behind. Game builds the arguments of a short headless run that writes a state
// report, while the prefs commands fill the same folder beforehand or read it afterwards. The
// folder is thus the only thing the runs of a test share, and their order matters. Count and
// MovedAside turn the error text and the folder into numbers to compare.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Main files moved aside as damaged (without their -wal and -shm companions).
std::vector<std::string> MovedAside(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // rfind held to position 0 is a prefix test, so the live prefs.sqlite itself does not count.
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

std::vector<std::string> Game(const std::string& dataDir, const std::string& stateFile) {
  return {"--headless", "--scene", "GamePlay", "--frames", "10", "--data-dir", dataDir, "--state", stateFile};
}

TEST(SavedData, ACorruptStoreIsMovedAsideAndTheGameStartsOnDefaults) {
  ExpectLog(LogLevel::Error, "is damaged (not a database file");
  TempDir dir;
  // An SQLite file begins with a fixed text header, so a file of nothing but 'Z' bytes fails from
  // its first byte.
  const std::string garbage(4096, '\x5a');
  WriteFile(dir.File("prefs.sqlite"), garbage);
  RunResult r = RunSkyline(Game(dir.path(), dir.File("s.json")));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("prefs.sqlite.corrupt-"), std::string::npos) << r.err;
  const auto aside = MovedAside(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  // The bytes must match exactly: the file was renamed or copied whole, not repaired. The size
  // check above has to be an ASSERT, since aside[0] needs an element.
  EXPECT_EQ(ReadFile(aside[0]), garbage);
  nlohmann::json s = ReadJson(dir.File("s.json"));
  EXPECT_TRUE(s["player"].is_object());
}

TEST(SavedData, PrefsToolRefusesMalformedValues) {
  TempDir dir;
  RunResult r = RunSkyline({"prefs", "set", "mission", "int", "two", "--data-dir", dir.path()});
  EXPECT_EQ(r.exitCode, 2);
  // A second run on the same folder must find nothing, so a refused set may not leave a
  // half-accepted value.
  RunResult get = RunSkyline({"prefs", "get", "mission", "--data-dir", dir.path()});
  EXPECT_EQ(get.exitCode, 1);
}

TEST(SavedData, ADataDirThatIsEmptyOrAFileIsRefused) {
  TempDir dir;
  WriteFile(dir.File("file"), "x");
  for (const std::string& dataDir : {std::string(), dir.File("file")}) {
    // Game's result gives this list its element type; the braced prefs command has none of its own
    // and is converted to match.
    for (const auto& args : {Game(dataDir, dir.File("s.json")), {"prefs", "list", "--data-dir", dataDir}}) {
      SCOPED_TRACE(args[0] + " with --data-dir \"" + dataDir + "\"");
      RunResult r = RunSkyline(args);
      EXPECT_EQ(r.exitCode, 2);
      EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
    }
  }
  // Both game runs name this one report, so a single check after the loops covers them.
  EXPECT_FALSE(fs::exists(dir.File("s.json"))) << "the game ran";
}

// The saved mission comes back from a store SQLite will only read (its write-version
// byte), the game warns once, and the tool's set exits 1.
TEST(SavedData, AStoreThatCannotBeWrittenIsReadAndTheGameWarnsOnce) {
  ExpectLog(LogLevel::Warning, "Progress cannot be saved this run: cannot write");
  TempDir dir;
  ASSERT_EQ(RunSkyline({"prefs", "set", "mission", "2", "--data-dir", dir.path()}).exitCode, 0);
  {
    // Opening with in and out together keeps the existing contents, where out alone would empty
    // the file. The block closes the stream, so the changed byte is written before the game
    // starts.
    std::fstream file(dir.File("prefs.sqlite"), std::ios::binary | std::ios::in | std::ios::out);
    // SQLite opens a database read-only when the byte at offset 18 is above 2. The read version at
    // offset 19 stays as it was, so reading still works.
    file.seekp(18);
    file.put('\x03');
  }
  RunResult r = RunSkyline(Game(dir.path(), dir.File("s.json")));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Count(r.err, "Progress cannot be saved"), 1u) << r.err;
  EXPECT_EQ(ReadJson(dir.File("s.json"))["prefs"]["mission"]["value"], 2);
  RunResult set = RunSkyline({"prefs", "set", "mission", "3", "--data-dir", dir.path()});
  EXPECT_EQ(set.exitCode, 1);
  EXPECT_NE(set.err.find("cannot write"), std::string::npos) << set.err;
  // The failed set of 3 must leave the earlier 2 in place.
  EXPECT_EQ(RunSkyline({"prefs", "get", "mission", "--data-dir", dir.path()}).out, "2\n");
  EXPECT_TRUE(MovedAside(dir.path()).empty());
}

// A read-only data folder (for a user who is not root): the saved mission still counts.
TEST(SavedData, AReadOnlyDataFolderStillGivesTheSavedMission) {
  TempDir dir;
  // The report and the error text need a folder of their own, because data becomes unwritable.
  const std::string data = dir.File("data"), out = dir.File("out");
  ASSERT_EQ(RunSkyline({"prefs", "set", "mission", "2", "--data-dir", data}).exitCode, 0);
  fs::create_directory(out);
  // The child may run as another user, who needs to pass through this folder, write into out and
  // read the files in data.
  chmod(dir.path().c_str(), 0755);
  chmod(out.c_str(), 0777);
  for (const auto& entry : fs::directory_iterator(data)) chmod(entry.path().c_str(), 0644);
  chmod(data.c_str(), 0555);
  // Root ignores permission bits, so the game has to run without root rights. They are given up in
  // a child because the test process could not take them back.
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first: once the user is no longer root, setgid would be refused.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    RunResult r = RunSkyline(Game(data, out + "/s.json"));
    WriteFile(out + "/err.txt", r.err);
    // _exit ends the child here, without running the destructors and exit handlers it copied from
    // the test process.
    _exit(r.exitCode);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Write permission returns before the assertions below can leave the test, so the folder can be
  // emptied again.
  chmod(data.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  const std::string err = ReadFile(out + "/err.txt");
  ASSERT_EQ(WEXITSTATUS(status), 0) << err;
  EXPECT_EQ(Count(err, "Progress cannot be saved"), 1u) << err;
  EXPECT_NE(err.find("read-only"), std::string::npos) << err;
  EXPECT_EQ(ReadJson(out + "/s.json")["prefs"]["mission"]["value"], 2);
}

// Two games and two setters start together on one damaged store: every one exits 0, both
// sets are kept, and the damaged file is moved aside once.
TEST(SavedData, TwoGamesAndTwoSettersOnOneDamagedStore) {
  ExpectLog(LogLevel::Error, "is damaged (not a database file: it does not start with the SQLite header)");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    // Round 0 fills the file with 'A' and sets 10 and 20; round 1 uses 'B', 11 and 21.
    WriteFile(dir.File("prefs.sqlite"), std::string(8192, static_cast<char>('A' + round)));
    std::vector<std::vector<std::string>> runs = {
        Game(dir.path(), dir.File("a.json")),
        Game(dir.path(), dir.File("b.json")),
        {"prefs", "set", "setter0", std::to_string(10 + round), "--data-dir", dir.path()},
        {"prefs", "set", "setter1", std::to_string(20 + round), "--data-dir", dir.path()},
    };
    // Sized before the threads start: each thread writes only its own element, so no lock is
    // needed and nothing moves. The index is captured by value because the loop goes on changing
    // it.
    std::vector<RunResult> results(runs.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < runs.size(); ++i) threads.emplace_back([&, i] { results[i] = RunSkyline(runs[i]); });
    for (auto& thread : threads) thread.join();
    for (const RunResult& r : results) EXPECT_EQ(r.exitCode, 0) << r.err;
    // A process that moved the file aside late would take the fresh store, and a value already set
    // in it, away with it.
    EXPECT_EQ(RunSkyline({"prefs", "get", "setter0", "--data-dir", dir.path()}).out, std::to_string(10 + round) + "\n");
    EXPECT_EQ(RunSkyline({"prefs", "get", "setter1", "--data-dir", dir.path()}).out, std::to_string(20 + round) + "\n");
    EXPECT_EQ(MovedAside(dir.path()).size(), 1u);
  }
}

}  // namespace
}  // namespace sky::test
