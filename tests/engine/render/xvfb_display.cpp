/*
 * Searches PATH for the server, forks it and blocks until it reports a display number through an
 * inherited pipe; only then are pid_ and the environment set. A failed start leaves pid_ at -1 and
 * a reason in why_, so the destructor has nothing to stop. The environment changes are
 * process-wide, so build the object before anything opens a display.
 */
#include "tests/engine/render/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace sky::test {
namespace {

std::string FindXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
  std::string exe = FindXvfb();
  if (exe.empty()) {
    why_ = "Xvfb is not installed";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    why_ = "no pipe";
    return;
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    std::string fd = std::to_string(fds[1]);
    execl(exe.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    // _exit skips the exit handlers and unflushed stdio buffers that fork copied from the parent.
    _exit(127);
  }
  // The parent drops its write end so that read() returns 0 if the child dies; otherwise poll
  // would wait out its ten seconds.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    why_ = "fork failed";
    return;
  }
  // Xvfb writes the display number it chose once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0) {
    char buf[16];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<size_t>(n));
    if (number.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    // Stops a server that is running but silent; waitpid then reaps it so no zombie stays.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    why_ = "Xvfb did not start";
    return;
  }
  pid_ = pid;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace sky::test
