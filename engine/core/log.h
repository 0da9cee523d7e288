// The engine's log: one line per message on stderr, "[level] text". The threshold is set
// at start (`--log-level`), the sink can be swapped by tests to capture lines.
// Write may be called from any thread (one line at a time); the rest is main thread only.
// Every warning and error asked for is counted, shown or not (the state report's "log").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sky {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

namespace log {

void SetLevel(LogLevel level);
LogLevel Level();
// Replaces where lines go; an empty function restores stderr. Returns the previous sink.
using Sink = std::function<void(LogLevel, std::string_view)>;
Sink SetSink(Sink sink);
// Also sees every line that passes the threshold, whatever the sink (the tests' log guard).
void SetWatcher(Sink watcher);

void Write(LogLevel level, std::string_view text);
inline void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

const char* LevelName(LogLevel level);

// Warnings and errors written since the start or the last ResetCounts, whatever the
// threshold or the sink (any thread).
struct Counts {
  uint64_t warnings = 0;
  uint64_t errors = 0;
};
Counts CountsSoFar();
void ResetCounts();

}  // namespace log
}  // namespace sky
