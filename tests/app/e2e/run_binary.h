// Runs the real `skyline` executable (path in $SKYLINE_BINARY) for end-to-end tests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sky::test {

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs skyline with these arguments, waits, and collects its output. Its warning and error
// lines on stderr go to the test's log guard: a test expects them with ExpectLog.
RunResult RunSkyline(const std::vector<std::string>& args);

// A fresh empty folder under /tmp, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);
nlohmann::json ReadJson(const std::string& path);
// The lines of a JSON-lines file (the game's --trace), each parsed.
std::vector<nlohmann::json> ReadJsonLines(const std::string& path);

}  // namespace sky::test
