/*
 * Runs an Xvfb server as a child process for as long as the object lives and points DISPLAY at it.
 * The child reports its display number through a pipe, and the constructor waits for it. On
 * failure problem_ holds the reason and DISPLAY is left alone. The object must exist before a
 * window is opened through DISPLAY.
 */
#include "tests/engine/ui/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace sky::test {

namespace {

bool Executable(const char* path) { return access(path, X_OK) == 0; }

}  // namespace

XvfbServer::XvfbServer() {
  const char* exe = Executable("/usr/bin/Xvfb") ? "/usr/bin/Xvfb" : (Executable("/usr/local/bin/Xvfb") ? "/usr/local/bin/Xvfb" : nullptr);
  if (!exe) {
    problem_ = "Xvfb is not installed";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    problem_ = "cannot make a pipe";
    return;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    problem_ = "cannot fork";
    return;
  }
  if (pid == 0) {
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    // -displayfd: the server picks a free display and writes its number when ready.
    const std::string fd = std::to_string(fds[1]);
    execl(exe, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit skips the exit handlers copied from the parent.
    _exit(127);
  }
  // With the parent's write end closed, a dying child ends the read at once instead of using up
  // the 15 seconds.
  close(fds[1]);
  std::string display;
  pollfd wait{fds[0], POLLIN, 0};
  while (display.find('\n') == std::string::npos && poll(&wait, 1, 15000) > 0) {
    char buf[32];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    display.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
  if (display.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    problem_ = "Xvfb did not start";
    return;
  }
  pid_ = pid;
  if (const char* old = std::getenv("DISPLAY")) {
    hadDisplay_ = true;
    previousDisplay_ = old;
  }
  setenv("DISPLAY", (":" + display).c_str(), 1);
}

XvfbServer::~XvfbServer() {
  // pid_ is set only after a successful start, so otherwise there is nothing to undo.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  if (hadDisplay_)
    setenv("DISPLAY", previousDisplay_.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace sky::test
