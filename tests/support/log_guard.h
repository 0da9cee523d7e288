// Every test runs under a log guard: a warning or error line that the test did not declare
// fails the test when it ends, and so does a declared line that never came. Lines seen
// through a test's own log capture count too. See tests/README.md.
#pragma once

#include <string_view>

#include "engine/core/log.h"

namespace sky::test {

// The running test expects at least one line at exactly `level` containing `text`; every
// such line is then allowed.
void ExpectLog(LogLevel level, std::string_view text);

// Lets such lines through without asking for one: only for a fixture whose deliberate set-up
// logs in some of its tests and not in others (say why where it is called).
void AllowLog(LogLevel level, std::string_view text);

// Hands the guard a line logged elsewhere (the game's stderr in end-to-end tests).
void ReportLog(LogLevel level, std::string_view text);

// Installs the guard in GoogleTest (the shared test main does this).
void InstallLogGuard();

}  // namespace sky::test
