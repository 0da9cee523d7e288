// A private X display for render tests: starts `Xvfb` on a free display number (it picks
// one itself and reports it), points DISPLAY at it and selects Mesa's software renderer.
#pragma once

#include <string>
#include <sys/types.h>

namespace sky::test {

class XvfbDisplay {
 public:
  // Starts the server; available() is false when Xvfb is not installed or fails to start.
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool available() const { return pid_ > 0; }
  const std::string& why() const { return why_; }

 private:
  pid_t pid_ = -1;
  std::string why_;
};

}  // namespace sky::test
