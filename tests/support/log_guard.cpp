/*
 * Collects the warning and error lines logged during a test and judges them against the test's
 * declarations when it ends. Lines reach Record from the log's watcher or through ReportLog, while
 * ExpectLog and AllowLog add declarations; both lists sit behind one mutex and are emptied as each
 * test starts. A declaration therefore has to be made inside the test or its fixture, and may come
 * after the line it covers.
 */
#include "tests/support/log_guard.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace sky::test {

namespace {

struct Expectation {
  LogLevel level;
  std::string text;
  bool required = true;
  bool seen = false;
};

struct Line {
  LogLevel level;
  std::string text;
};

// Lines may come from worker threads (content builds), so the record has its own lock.
std::mutex g_mutex;
std::vector<Expectation> g_expected;
std::vector<Line> g_lines;
bool g_inTest = false;

void Record(LogLevel level, std::string_view text) {
  if (level != LogLevel::Warning && level != LogLevel::Error) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  // Lines logged between tests are dropped, as no test could answer for them.
  if (g_inTest) g_lines.push_back({level, std::string(text)});
}

class LogGuard : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_expected.clear();
    g_lines.clear();
    g_inTest = true;
  }

  // Runs while the test is still the current one, so a failure here is the test's.
  void OnTestEnd(const ::testing::TestInfo&) override {
    // Swapping the lists out keeps the lock short; matching and reporting run without it.
    std::vector<Expectation> expected;
    std::vector<Line> lines;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_inTest = false;
      expected.swap(g_expected);
      lines.swap(g_lines);
    }
    for (const Line& line : lines) {
      bool allowed = false;
      // No early exit: one line marks every declaration it matches as seen.
      for (Expectation& e : expected) {
        if (e.level == line.level && line.text.find(e.text) != std::string::npos) {
          e.seen = true;
          allowed = true;
        }
      }
      if (!allowed) ADD_FAILURE() << "unexpected " << log::LevelName(line.level) << " line: " << line.text;
    }
    for (const Expectation& e : expected)
      if (e.required && !e.seen) ADD_FAILURE() << "expected " << log::LevelName(e.level) << " line never came: " << e.text;
  }
};

}  // namespace

void ExpectLog(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_expected.push_back({level, std::string(text), true});
}

void AllowLog(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_expected.push_back({level, std::string(text), false});
}

void ReportLog(LogLevel level, std::string_view text) { Record(level, text); }

// GoogleTest takes ownership of the appended listener and deletes it. Call this once, before the
// tests run.
void InstallLogGuard() {
  log::SetWatcher(Record);
  ::testing::UnitTest::GetInstance()->listeners().Append(new LogGuard);
}

}  // namespace sky::test
