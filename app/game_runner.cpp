#include "app/game_runner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/state_dump.h"
#include "content/scenes/scenes.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/math/random.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_stats.h"
#include "engine/time/time.h"
#include "game/core/game_control.h"

namespace sky::app {

namespace {

// Headless runs step real time by exactly this much per frame, so they repeat.
constexpr double kHeadlessFrame = 1.0 / 60.0;
// The first scene of the chain, until the splash and menu exist.
constexpr const char* kFirstScene = "GamePlay";

LogLevel ParseLevel(const std::string& name) {
  if (name == "debug") return LogLevel::Debug;
  if (name == "warning") return LogLevel::Warning;
  if (name == "error") return LogLevel::Error;
  return LogLevel::Info;
}

void OnSignal(int) { Application::QuitFromSignal(); }

// The command line's control scheme wins over the one the scene was built with.
void ApplyControlMode(Scene& scene, const Options& options) {
  if (auto* control = scene.FindObjectOfType<game::GameControl>())
    control->controlMode = options.controls == "touch" ? game::ControlMode::touch : game::ControlMode::simple;
}

bool RunLimitReached(const Options& o) {
  if (Application::quitRequested()) return true;
  if (o.frames && Time::frameCount() >= *o.frames) return true;
  if (o.seconds && Time::unscaledTime() + 1e-9 >= *o.seconds) return true;
  return false;
}

}  // namespace

int RunGame(const Options& o) {
  log::SetLevel(ParseLevel(o.logLevel));
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  Random::Seed(o.seed);
  Time::Reset();
  Input::Reset();

  const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  PreferenceStore::Instance().Open(dataDir);

  InputSystem input;
  if (!o.inputFile.empty()) {
    std::string error;
    auto script = InputScript::Load(o.inputFile, error);
    if (!script) {
      std::fprintf(stderr, "skyline: %s\n", error.c_str());
      return 2;
    }
    input.SetScript(std::move(*script));
  }
  if (!o.headless) log::Warning("this build has no window yet: running without one (as with --headless)");
  if (!o.screenshotFile.empty()) log::Warning("--screenshot needs a window; no screenshot is written");

  content::RegisterScenes();
  Scene scene;
  FrameStats stats;
  scene.SetStats(&stats);
  scene.AddSystem(&input);

  const std::string first = o.scene.empty() ? kFirstScene : o.scene;
  if (!scene.LoadNow(first)) {
    std::fprintf(stderr, "skyline: no scene named \"%s\"\n", first.c_str());
    return 2;
  }
  ApplyControlMode(scene, o);
  std::string loadedScene = scene.sceneName();
  uint64_t loads = 0;

  auto last = std::chrono::steady_clock::now();
  while (!RunLimitReached(o)) {
    double dt = kHeadlessFrame;
    if (!o.headless) {
      // Real time, paced to the headless frame rate until the window paces frames itself.
      std::this_thread::sleep_until(last + std::chrono::duration<double>(kHeadlessFrame));
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    scene.Frame(dt);
    if (scene.sceneName() != loadedScene || scene.sceneLoadCount() != loads) {
      loadedScene = scene.sceneName();
      loads = scene.sceneLoadCount();
      ApplyControlMode(scene, o);
    }
  }

  int exitCode = 0;
  if (!o.stateFile.empty() && !WriteState(o.stateFile, scene, stats)) exitCode = 1;
  if (o.stats) std::fputs(stats.Report().c_str(), stdout);
  scene.Clear();
  return exitCode;
}

}  // namespace sky::app
