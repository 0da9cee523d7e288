// Shared pieces of the preference store tests: a scratch folder under /tmp that is removed
// afterwards, a capture of the engine log, file bytes, and running a check in a child
// process (as an unprivileged user, so permissions bite even when the tests run as root).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace sky::test {

class ScratchDir {
 public:
  ScratchDir() {
    char name[] = "/tmp/skyline-prefs-XXXXXX";
    if (mkdtemp(name)) path_ = name;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Collects every log line written while it lives.
class LogCapture {
 public:
  LogCapture() {
    previous_ = log::SetSink([this](LogLevel level, std::string_view text) {
      lines_.push_back(std::string(log::LevelName(level)) + ": " + std::string(text));
    });
  }
  ~LogCapture() { log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  log::Sink previous_;
  std::vector<std::string> lines_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void PatchByte(const std::string& path, size_t offset, unsigned char value) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.put(static_cast<char>(value));
}

inline bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Files in `dir` whose names start with `prefix` (with their -wal and -shm companions only
// if `companions`), sorted.
inline std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix,
                                                  bool companions = false) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    if (!companions && (EndsWith(name, "-wal") || EndsWith(name, "-shm"))) continue;
    found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Runs `check` in a forked child and returns what it returned ("" = passed), or a line
// saying how the child died. With `unprivileged`, a child running as root first becomes
// the user "nobody", so read-only files and folders are read-only to it.
inline std::string InChild(const std::function<std::string()>& check, bool unprivileged = false) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    std::string failure;
    if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) failure = "cannot drop root";
    if (failure.empty()) failure = check();
    if (!failure.empty() && write(pipeFds[1], failure.data(), failure.size()) < 0) _exit(3);
    _exit(failure.empty() ? 0 : 1);
  }
  close(pipeFds[1]);
  std::string failure;
  char buffer[512];
  ssize_t got;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) failure.append(buffer, static_cast<size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return "no child";
  if (!WIFEXITED(status)) return "child died of signal " + std::to_string(WTERMSIG(status)) + " " + failure;
  if (WEXITSTATUS(status) != 0 && failure.empty()) return "child exited " + std::to_string(WEXITSTATUS(status));
  return failure;
}

}  // namespace sky::test
