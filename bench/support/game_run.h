// Runs the real game binary from a benchmark and reads figures out of what it prints.
#pragma once

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sky::bench {

struct GameRun {
  int exitCode = -1;
  std::string out;
  double seconds = 0;  // wall time of the whole run
};

// `binary args`, with `env` set in front of it and sound on the null driver unless `env`
// names one; stderr is dropped.
inline GameRun RunGame(const std::string& binary, const std::string& args, const std::string& env = "ALSOFT_DRIVERS=null") {
  const std::string command = env + " " + binary + " " + args + " 2>/dev/null";
  GameRun run;
  const auto start = std::chrono::steady_clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  const int status = pclose(pipe);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The number after `label` on the first report line that starts with `line`, or -1.
inline double Figure(const std::string& report, const std::string& line, const std::string& label) {
  size_t at = report.compare(0, line.size(), line) == 0 ? 0 : report.find("\n" + line);
  if (at == std::string::npos) return -1;
  at = report.find(label, at);
  if (at == std::string::npos) return -1;
  return std::atof(report.c_str() + at + label.size());
}

}  // namespace sky::bench
