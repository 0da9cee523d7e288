// Saves that never lose progress, tried the long way:
//  - kill: 200 rounds of a game playing and a writer setting "soak" to 1, 2, 3, ... on one
//    data folder, both SIGKILLed at a random moment; after each, the store must open sound
//    (nothing moved aside) and hold at least the last value whose set had returned.
//  - damaged: 20 rounds of two games and two `skyline prefs set` started together on one
//    damaged store; every run must exit 0, both sets must be kept, and the damaged file
//    must be moved aside exactly once.
// Prints one line per figure: "NAME: FIGURE UNIT (goal GOAL)".
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace {

namespace fs = std::filesystem;

// Starts the game binary with `args`, its output thrown away.
pid_t Start(const std::vector<std::string>& args) {
  const pid_t child = fork();
  if (child != 0) return child;
  const int devnull = open("/dev/null", O_RDWR);
  dup2(devnull, 0);
  dup2(devnull, 1);
  dup2(devnull, 2);
  std::vector<std::string> words{SKYLINE_GAME_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execv(SKYLINE_GAME_BINARY, argv.data());
  _exit(127);
}

int Wait(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

size_t MovedAside(const std::string& dir) {
  size_t count = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      ++count;
    }
  }
  return count;
}

// A writer that sets "soak" to first, first + 1, ... and reports each value on `out`
// once its set has returned true.
pid_t StartWriter(const std::string& dataDir, int first, int out) {
  const pid_t child = fork();
  if (child != 0) return child;
  sky::log::SetSink([](sky::LogLevel, std::string_view) {});
  sky::PreferenceStore store;
  if (!store.Open(dataDir)) _exit(4);
  for (int value = first;; ++value) {
    if (!store.SetInt("soak", value)) _exit(3);
    if (write(out, &value, sizeof value) != sizeof value) _exit(2);
  }
}

struct StoreReading {
  bool writable = false;
  int soak = -1;
};

StoreReading ReadStore(const std::string& dataDir) {
  sky::PreferenceStore store;
  StoreReading reading;
  reading.writable = store.Open(dataDir);
  reading.soak = store.GetInt("soak", -1);
  return reading;
}

int KillSoak(const std::string& root, int rounds) {
  const std::string dataDir = root + "/kill";
  std::mt19937 random(7);
  int lost = 0, damaged = 0, writerFailures = 0, lastKept = 0;
  for (int round = 0; round < rounds; ++round) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    const pid_t game =
        Start({"--headless", "--scene", "GamePlay", "--seconds", "60", "--data-dir", dataDir, "--seed",
               std::to_string(round + 1)});
    const pid_t writer = StartWriter(dataDir, lastKept + 1, pipeFds[1]);
    close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 1500));
    kill(game, SIGKILL);
    kill(writer, SIGKILL);
    Wait(game);
    const int writerStatus = Wait(writer);
    if (writerStatus != 128 + SIGKILL) ++writerFailures;
    int value = 0, reported = lastKept;
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
    close(pipeFds[0]);
    const size_t asideBefore = MovedAside(dataDir);
    const StoreReading reading = ReadStore(dataDir);
    if (MovedAside(dataDir) != asideBefore || !reading.writable) ++damaged;
    if (reading.soak < reported) ++lost;
    lastKept = reading.soak > 0 ? reading.soak : lastKept;
  }
  std::printf("prefs_kill_rounds: %d SIGKILLs of a playing game and a writer (goal 200)\n", rounds);
  std::printf("prefs_kill_lost_sets: %d rounds lost a completed set (goal 0)\n", lost);
  std::printf("prefs_kill_damaged: %d rounds left a store that did not open sound (goal 0)\n", damaged);
  std::printf("prefs_kill_writer_failures: %d writers stopped before the kill (goal 0)\n", writerFailures);
  std::printf("prefs_kill_last_value: %d sets completed in all\n", lastKept);
  return lost + damaged + writerFailures == 0 ? 0 : 1;
}

int DamagedSoak(const std::string& root, int rounds) {
  int failedRuns = 0, lostSets = 0, wrongMoves = 0;
  for (int round = 0; round < rounds; ++round) {
    const std::string dataDir = root + "/damaged-" + std::to_string(round);
    fs::create_directories(dataDir);
    std::ofstream(dataDir + "/prefs.sqlite", std::ios::binary) << std::string(8192, static_cast<char>('A' + round));
    const std::vector<std::string> game = {"--headless", "--scene", "GamePlay", "--frames", "30", "--data-dir",
                                           dataDir};
    std::vector<pid_t> runs = {
        Start(game),
        Start(game),
        Start({"prefs", "set", "setter0", std::to_string(100 + round), "--data-dir", dataDir}),
        Start({"prefs", "set", "setter1", std::to_string(200 + round), "--data-dir", dataDir}),
    };
    for (const pid_t run : runs) failedRuns += Wait(run) != 0;
    sky::PreferenceStore store;
    if (!store.Open(dataDir)) ++wrongMoves;
    lostSets += store.GetInt("setter0") != 100 + round;
    lostSets += store.GetInt("setter1") != 200 + round;
    if (MovedAside(dataDir) != 1) ++wrongMoves;
  }
  std::printf("prefs_damaged_rounds: %d rounds of two games and two setters on one damaged store (goal 20)\n",
              rounds);
  std::printf("prefs_damaged_failed_runs: %d runs exited non-zero (goal 0)\n", failedRuns);
  std::printf("prefs_damaged_lost_sets: %d completed sets lost (goal 0)\n", lostSets);
  std::printf("prefs_damaged_wrong_moves: %d rounds not moving the damage aside exactly once, or unsound (goal 0)\n",
              wrongMoves);
  return failedRuns + lostSets + wrongMoves == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Optional round counts, for a quick try: bench_prefs [KILL_ROUNDS [DAMAGED_ROUNDS]]
  const int killRounds = argc > 1 ? std::atoi(argv[1]) : 200;
  const int damagedRounds = argc > 2 ? std::atoi(argv[2]) : 20;
  sky::log::SetSink([](sky::LogLevel, std::string_view) {});
  const std::string root = (fs::temp_directory_path() / ("skyline-bench-prefs-" + std::to_string(getpid()))).string();
  fs::remove_all(root);
  fs::create_directories(root);
  const int kill = KillSoak(root, killRounds);
  const int damaged = DamagedSoak(root, damagedRounds);
  fs::remove_all(root);
  return kill | damaged;
}
