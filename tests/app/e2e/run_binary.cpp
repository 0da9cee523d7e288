/*
 * Runs the game as a child process and turns what it leaves behind into values a test can check.
 * RunSkyline captures both output streams in temporary files, waits for the child, then reads the
 * files back and passes logged warnings and errors to the log guard. TempDir holds a test's files,
 * and the read and write helpers move scripts and reports through it.
 */
#include "run_binary.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "tests/support/log_guard.h"

namespace sky::test {

namespace {

// execv doesn't search PATH, so the fallback name is looked up in the working directory.
std::string Binary() {
  const char* path = std::getenv("SKYLINE_BINARY");
  return path ? path : "skyline";
}

// Reads from the current offset, so the caller rewinds first. A read error ends the text just as
// end of file does.
std::string Slurp(int fd) {
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  return text;
}

// The game's log lines read "[level] text" (engine/core/log.cpp). Other lines (the usage
// text, the sound library's notes about missing devices) are not the game's to answer for.
void ReportStderr(const std::string& err) {
  // A last line without a newline still counts: its end becomes the text's size, and the next
  // start lies past it.
  size_t start = 0;
  while (start < err.size()) {
    size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    std::string_view line(err.data() + start, end - start);
    start = end + 1;
    if (line.starts_with("[warning] "))
      ReportLog(LogLevel::Warning, line.substr(10));
    else if (line.starts_with("[error] "))
      ReportLog(LogLevel::Error, line.substr(8));
  }
}

}  // namespace

RunResult RunSkyline(const std::vector<std::string>& args) {
  // Output goes to files, not pipes, so a chatty child can never block on a full pipe.
  char outName[] = "/tmp/skyline-e2e-out.XXXXXX";
  // A writable array, because mkstemp replaces the X's in place.
  char errName[] = "/tmp/skyline-e2e-err.XXXXXX";
  int outFd = mkstemp(outName), errFd = mkstemp(errName);
  RunResult result;
  if (outFd < 0 || errFd < 0) return result;

  std::string binary = Binary();
  std::vector<std::string> argvStrings{binary};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer into argvStrings, which must not change from here on.
  for (auto& a : argvStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    dup2(outFd, 1);
    dup2(errFd, 2);
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    // Returns only on failure. _exit then ends the child without flushing stdio buffers copied
    // from the test process.
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal becomes 128 plus its number, so signal 11 gives 139.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The child's duplicated descriptors share this file offset, which its writes have moved to the
  // end.
  lseek(outFd, 0, SEEK_SET);
  lseek(errFd, 0, SEEK_SET);
  result.out = Slurp(outFd);
  result.err = Slurp(errFd);
  close(outFd);
  close(errFd);
  unlink(outName);
  unlink(errName);
  ReportStderr(result.err);
  return result;
}

TempDir::TempDir() {
  char name[] = "/tmp/skyline-e2e.XXXXXX";
  if (mkdtemp(name)) path_ = name;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports failure without throwing from the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

nlohmann::json ReadJson(const std::string& path) {
  std::string text = ReadFile(path);
  // Bad JSON gives a discarded value here, whereas ReadJsonLines throws on a bad line.
  return nlohmann::json::parse(text, nullptr, false);
}

std::vector<nlohmann::json> ReadJsonLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

}  // namespace sky::test
