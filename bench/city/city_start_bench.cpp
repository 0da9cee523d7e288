// The city as a player meets it: how long the game takes from launch to its first frame
// of the city (the first time, when the navigation mesh is built and cached, and again
// with the cache; and, warm, from the program's start to the first frame shown, headless
// and windowed), how fast the city draws from its four named viewpoints at 1280x720 on
// Mesa's software GL, and a 30 s scripted walk through its streets (walk_input.txt).
// Every rate is wall frames over wall time, the present included, as the game's --stats
// measures them. Runs the real game binary; prints one line per figure.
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

// `env` goes before the command (VAR=value ...).
Run RunGame(const std::string& args, const std::string& env = {}) {
  const std::string command = env + " " + std::string(SKYLINE_GAME_BINARY) + " " + args + " 2>/dev/null";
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

// Windowed runs send their sound to OpenAL's null output: the clips are made and played
// as on a player's machine, with no sound card needed and nothing heard.
constexpr const char* kSilentSpeakers = "ALSOFT_DRIVERS=null";

// The number after `label` on the first line of the --stats report that starts with
// `line`, or -1.
double Figure(const std::string& report, const std::string& line, const std::string& label) {
  size_t at = report.compare(0, line.size(), line) == 0 ? 0 : report.find("\n" + line);
  if (at == std::string::npos) return -1;
  at = report.find(label, at);
  if (at == std::string::npos) return -1;
  return std::atof(report.c_str() + at + label.size());
}

}  // namespace

int main() {
  const std::string dataDir = std::filesystem::temp_directory_path() / ("skyline-bench-city-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  const std::string headless = "--headless --scene GamePlay --frames 1 --stats --data-dir " + dataDir;

  Run cold = RunGame(headless);
  Run cached = RunGame(headless);
  Run warm = RunGame(headless);
  if (cold.exitCode != 0 || cached.exitCode != 0 || warm.exitCode != 0) {
    std::printf("city_start: failed (exit codes %d, %d and %d)\n", cold.exitCode, cached.exitCode, warm.exitCode);
    return 1;
  }
  std::printf("city_start_cold: %.2f s (goal 3.00 s)\n", cold.seconds);
  std::printf("city_start_cached: %.2f s (goal 1.00 s)\n", cached.seconds);
  std::printf("start_to_first_frame_headless: %.3f s (goal 0.150 s)\n", Figure(warm.out, "first frame:", ": "));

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
  // The first windowed run makes the sounds and caches them; the second is a warm start.
  const std::string windowed = "--scene GamePlay --frames 1 --stats --size 1280x720 --data-dir " + dataDir;
  RunGame(windowed, kSilentSpeakers);
  Run shown = RunGame(windowed, kSilentSpeakers);
  if (shown.exitCode != 0) {
    std::printf("start_to_first_frame_windowed: failed (exit code %d)\n", shown.exitCode);
  } else {
    std::printf("start_to_first_frame_windowed: %.3f s (goal 0.500 s)\n", Figure(shown.out, "first frame:", ": "));
  }

  for (const char* view : {"street", "wheel", "water", "aerial"}) {
    Run drawn = RunGame("--scene GamePlay --view " + std::string(view) + " --frames 240 --stats --data-dir " + dataDir,
                        kSilentSpeakers);
    const double fps = Figure(drawn.out, "wall fps:", ": ");
    const double drawCalls = Figure(drawn.out, "draw calls per frame:", ": ");
    if (drawn.exitCode != 0 || fps <= 0) {
      std::printf("city_view_%s: failed (exit code %d)\n", view, drawn.exitCode);
      continue;
    }
    std::printf("city_view_%s_fps: %.1f fps (goal 60 fps)\n", view, fps);
    std::printf("city_view_%s_p95_frame: %.1f ms (goal 25.0 ms)\n", view, Figure(drawn.out, "wall", "p95 "));
    std::printf("city_view_%s_present: %.2f ms\n", view, Figure(drawn.out, "present", "p50 "));
    std::printf("city_view_%s_draw_calls: %.0f calls (goal 300 calls)\n", view, drawCalls);
  }

  // The walk: 30 s of play through the streets, running and turning at corners.
  Run walk = RunGame("--scene GamePlay --size 1280x720 --seconds 30 --stats --input " SKYLINE_WALK_INPUT " --data-dir " +
                         dataDir,
                     kSilentSpeakers);
  const double walkFps = Figure(walk.out, "wall fps:", ": ");
  if (walk.exitCode != 0 || walkFps <= 0) {
    std::printf("city_walk: failed (exit code %d)\n", walk.exitCode);
  } else {
    std::printf("city_walk_fps: %.1f fps (goal 60 fps)\n", walkFps);
    std::printf("city_walk_p95_frame: %.1f ms (goal 16.7 ms)\n", Figure(walk.out, "wall", "p95 "));
  }
  std::filesystem::remove_all(dataDir);
  return 0;
}
