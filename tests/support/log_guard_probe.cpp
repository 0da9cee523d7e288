// Cases that the log guard must pass or fail; log_guard_test.cpp runs them one by one in a
// child process and reads the verdict. Not registered with ctest itself.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

TEST(Probe, UnexpectedWarning) { log::Warning("the bridge has no lamps"); }

TEST(Probe, UnexpectedErrorBehindAnOwnSink) {
  // A test's own capture does not hide the line from the guard.
  log::Sink previous = log::SetSink([](LogLevel, std::string_view) {});
  log::Error("save slot 3 unreadable");
  log::SetSink(previous);
}

TEST(Probe, ExpectedWarningComes) {
  ExpectLog(LogLevel::Warning, "no lamps");
  log::Warning("the bridge has no lamps");
  log::Warning("the pier has no lamps");  // one expectation covers every matching line
}

TEST(Probe, ExpectedWarningNeverComes) { ExpectLog(LogLevel::Warning, "no lamps"); }

TEST(Probe, ExpectedAtAnotherLevel) {
  ExpectLog(LogLevel::Warning, "no lamps");
  log::Error("the bridge has no lamps");
}

TEST(Probe, AllowedLineMayStayAway) { AllowLog(LogLevel::Warning, "no lamps"); }

TEST(Probe, InfoLinesAreFree) { log::Info("the wheel turns"); }

TEST(Probe, ChildProcessLineReported) { ReportLog(LogLevel::Error, "no scene named \"Nowhere\""); }

}  // namespace
}  // namespace sky::test
