// The city as a player meets it: how long the game takes from launch to its first frame
// of the city (the first time, when the navigation mesh is built and cached, and again
// with the cache), and how fast the city draws from its four named viewpoints at
// 1280x720 on Mesa's software GL. Runs the real game binary; prints one line per figure.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/engine/render/xvfb_display.h"

namespace {

struct Run {
  int exitCode = -1;
  double seconds = 0;
  std::string out;
};

Run RunGame(const std::string& args) {
  const std::string command = std::string(SKYLINE_GAME_BINARY) + " " + args + " 2>/dev/null";
  Run run;
  auto start = std::chrono::steady_clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  int status = pclose(pipe);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The number after `label` in the --stats report, or -1.
double Figure(const std::string& report, const std::string& line, const std::string& label) {
  size_t at = report.find(line);
  if (at == std::string::npos) return -1;
  at = report.find(label, at);
  if (at == std::string::npos) return -1;
  return std::atof(report.c_str() + at + label.size());
}

}  // namespace

int main() {
  const std::string dataDir = std::filesystem::temp_directory_path() / ("skyline-bench-city-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  const std::string headless = "--headless --scene GamePlay --frames 1 --data-dir " + dataDir;

  Run cold = RunGame(headless);
  Run cached = RunGame(headless);
  if (cold.exitCode != 0 || cached.exitCode != 0) {
    std::printf("city_start: failed (exit codes %d and %d)\n", cold.exitCode, cached.exitCode);
    return 1;
  }
  std::printf("city_start_cold: %.2f s (goal 3.00 s)\n", cold.seconds);
  std::printf("city_start_cached: %.2f s (goal 1.00 s)\n", cached.seconds);

  std::unique_ptr<sky::test::XvfbDisplay> xvfb;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    xvfb = std::make_unique<sky::test::XvfbDisplay>();
    if (!xvfb->available()) {
      std::printf("city_views: skipped (no display: %s)\n", xvfb->why().c_str());
      std::filesystem::remove_all(dataDir);
      return 0;
    }
  }
  for (const char* view : {"street", "wheel", "water", "aerial"}) {
    Run drawn = RunGame("--scene GamePlay --view " + std::string(view) + " --frames 240 --stats --data-dir " + dataDir);
    double frameMs = Figure(drawn.out, "frame", "p50 ");
    double drawCalls = Figure(drawn.out, "draw calls per frame:", ": ");
    if (drawn.exitCode != 0 || frameMs <= 0) {
      std::printf("city_view_%s: failed (exit code %d)\n", view, drawn.exitCode);
      continue;
    }
    std::printf("city_view_%s_fps: %.1f fps (goal 60 fps)\n", view, 1000.0 / frameMs);
    std::printf("city_view_%s_draw_calls: %.0f calls (goal 300 calls)\n", view, drawCalls);
  }
  std::filesystem::remove_all(dataDir);
  return 0;
}
