// The log guard's verdicts, read from the probe cases run in a child process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace sky::test {
namespace {

struct Verdict {
  bool passed = false;
  std::string output;
};

// Running the probe in a child process keeps its deliberate failures out of this test's own
// result. Its stderr is merged into the captured output, and a pipe that cannot be opened gives a
// verdict of not passed.
Verdict RunProbe(const std::string& testName) {
  std::string command = std::string(SKYLINE_LOG_GUARD_PROBE) + " --gtest_filter=Probe." + testName + " 2>&1";
  Verdict v;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return v;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) v.output.append(buf.data(), n);
  // The output is read to its end first, so the child is not cut off while writing; pclose then
  // waits for it and returns its wait status.
  int status = pclose(pipe);
  // A zero exit code is not enough: a filter that matches no test can also exit with zero, so the
  // summary must report one passed test.
  v.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 && v.output.find("[  PASSED  ] 1 test") != std::string::npos;
  return v;
}

TEST(LogGuard, FailsATestOnLinesItDidNotExpectAndOnExpectationsThatNeverCame) {
  struct Case {
    const char* probe;
    bool passes;
    const char* says;  // in the failure report
  } cases[] = {
      {"UnexpectedWarning", false, "unexpected warning line: the bridge has no lamps"},
      {"UnexpectedErrorBehindAnOwnSink", false, "unexpected error line: save slot 3 unreadable"},
      {"ExpectedWarningComes", true, ""},
      {"ExpectedWarningNeverComes", false, "expected warning line never came: no lamps"},
      {"ExpectedAtAnotherLevel", false, "unexpected error line: the bridge has no lamps"},
      {"AllowedLineMayStayAway", true, ""},
      {"InfoLinesAreFree", true, ""},
      {"ChildProcessLineReported", false, "unexpected error line: no scene named \"Nowhere\""},
  };
  for (const Case& c : cases) {
    Verdict v = RunProbe(c.probe);
    EXPECT_EQ(v.passed, c.passes) << c.probe << "\n" << v.output;
    EXPECT_NE(v.output.find(c.says), std::string::npos) << c.probe << "\n" << v.output;
  }
}

}  // namespace
}  // namespace sky::test
