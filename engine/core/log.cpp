/*
 * Counts, filters and delivers log lines. Write counts first, then applies the threshold, then
 * passes the line to the watcher and on to either the sink or stderr. One mutex covers delivery
 * and the swapping of both callbacks, so neither is replaced while it runs.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace sky::log {

namespace {
LogLevel g_level = LogLevel::Info;
Sink g_sink;
Sink g_watcher;
// Lines may come from worker threads (content builds); one line at a time.
std::mutex g_mutex;
std::atomic<uint64_t> g_warnings{0};
std::atomic<uint64_t> g_errors{0};
}  // namespace

Counts CountsSoFar() { return {g_warnings.load(), g_errors.load()}; }
void ResetCounts() {
  g_warnings = 0;
  g_errors = 0;
}

void SetLevel(LogLevel level) { g_level = level; }
LogLevel Level() { return g_level; }

Sink SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Sink previous = std::move(g_sink);
  g_sink = std::move(sink);
  return previous;
}

void SetWatcher(Sink watcher) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_watcher = std::move(watcher);
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
  }
  return "?";
}

void Write(LogLevel level, std::string_view text) {
  // Counted ahead of the threshold test, so hidden warnings still show up in the totals.
  if (level == LogLevel::Warning) ++g_warnings;
  if (level == LogLevel::Error) ++g_errors;
  if (level < g_level || level == LogLevel::Off) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  // Callbacks run with the mutex held, so they must not log a line that passes the threshold or
  // swap a callback.
  if (g_watcher) g_watcher(level, text);
  if (g_sink) {
    g_sink(level, text);
    return;
  }
  // The explicit length is needed because a string_view need not end in a null.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

}  // namespace sky::log
