// Collects log lines for the length of a test.
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace sky::test {

class LogCapture {
 public:
  LogCapture() {
    // The sink points at this object, which must stay in place until its destructor puts the
    // earlier sink back.
    previous_ = log::SetSink([this](LogLevel level, std::string_view text) {
      lines.push_back(std::string(log::LevelName(level)) + ": " + std::string(text));
    });
  }
  ~LogCapture() { log::SetSink(previous_); }
  int Count(std::string_view prefix) const {
    int n = 0;
    // rfind from position 0 matches at the line's start only.
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  std::vector<std::string> lines;

 private:
  log::Sink previous_;
};

}  // namespace sky::test
