// Shared pieces of the preference store tests: a scratch folder under /tmp that is removed
// afterwards, and a capture of the engine log.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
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

}  // namespace sky::test
