// A private X server for the UI's GL tests: starts Xvfb on a display it picks itself and
// points DISPLAY at it; stops it again on destruction.
#pragma once

#include <string>

namespace sky::test {

class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool running() const { return pid_ > 0; }
  // Why it is not running.
  const std::string& problem() const { return problem_; }

 private:
  int pid_ = -1;
  std::string problem_;
  std::string previousDisplay_;
  bool hadDisplay_ = false;
};

}  // namespace sky::test
