#include "app/game_runner.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/keyboard_pause.h"
#include "app/platform.h"
#include "app/start_place.h"
#include "app/state_dump.h"
#include "app/vehicle_trace.h"
#include "content/city/city_builder.h"
#include "content/city/viewpoints.h"
#include "content/scenes/game_sounds.h"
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
#include "engine/touch/touch_controls.h"
#include "game/core/game_control.h"
#include "game/core/game_controller.h"
#include "game/base/global_constant.h"
#include "game/player/control_scheme.h"

namespace sky::app {

namespace {

// Headless runs step real time by exactly this much per frame, so they repeat.
constexpr double kHeadlessFrame = 1.0 / 60.0;
// The first scene of the chain, until the splash and menu exist.
constexpr const char* kFirstScene = "GamePlay";

// When the program started (static initialisation, after the libraries loaded): the
// start-up figure in --stats runs from here to the first frame shown.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

LogLevel ParseLevel(const std::string& name) {
  if (name == "debug") return LogLevel::Debug;
  if (name == "warning") return LogLevel::Warning;
  if (name == "error") return LogLevel::Error;
  return LogLevel::Info;
}

void OnSignal(int) { Application::QuitFromSignal(); }

// The command line's control scheme wins over the one the scene was built with; the
// on-screen controls come with the touch scheme.
void ApplyControlMode(Scene& scene, const Options& options) {
  const bool touch = options.controls == "touch";
  if (auto* control = scene.FindObjectOfType<game::GameControl>())
    control->controlMode = touch ? game::ControlMode::touch : game::ControlMode::simple;
  if (touch && !TouchControls::instance()) BuildTouchControls(scene);
}

// The button names an input script may press: the keyboard's and the on-screen ones.
std::vector<std::string> KnownButtonNames() {
  std::vector<std::string> names = Input::KeyboardButtonNames();
  for (const std::string& name : TouchButtonNames())
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  return names;
}

// The mouse looks around while a player walks the city in the keyboard scheme; any panel
// over the play (pause, store, objective, the end of the play) wants the pointer back.
PointerUse CurrentPointerUse() {
  using game::GlobalConstant;
  const bool playing = game::GameController::Instance && game::GameController::Instance->plyr.get();
  PointerUse use;
  use.mouseLook = playing && game::CurrentControlMode() == game::ControlMode::simple;
  // The flying tutorial stops the play until one of its buttons is clicked.
  const game::GameControl* hub = game::GameControl::manager;
  const bool tutorial = hub && hub->heliControlTutorial && hub->heliControlTutorial->activeInHierarchy();
  use.menuShown = GlobalConstant::isPause || GlobalConstant::isGameOver || GlobalConstant::isSucess ||
                  GlobalConstant::isGuidePanel || tutorial;
  return use;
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
  for (const std::string& warning : o.warnings) log::Warning(warning);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  Random::Seed(o.seed);
  content::city::SetCitySeed(o.seed);
  Time::Reset();
  Input::Reset();

  const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  if (!PreferenceStore::Instance().Open(dataDir))
    log::Warning("Progress cannot be saved this run: " + PreferenceStore::Instance().saveProblem());

  InputSystem input;
  if (!o.inputFile.empty()) {
    std::string error;
    auto script = InputScript::Load(o.inputFile, error);
    if (!script) {
      std::fprintf(stderr, "skyline: %s\n", error.c_str());
      return 2;
    }
    if (!script->CheckButtonNames(KnownButtonNames(), error)) {
      std::fprintf(stderr, "skyline: %s: %s\n", o.inputFile.c_str(), error.c_str());
      return 2;
    }
    input.SetScript(std::move(*script));
  }
  if (o.headless && !o.screenshotFile.empty()) log::Warning("--screenshot needs a window; no screenshot is written");

  std::string error;
  std::unique_ptr<Platform> platform = Platform::Create(o, error);
  if (!platform) {
    std::fprintf(stderr, "skyline: %s\n", error.c_str());
    return 1;
  }

  // Sound that is heard is made ahead on a background thread while the scene loads;
  // silent runs never make a clip (their timing needs only the clips' lengths).
  if (platform->playsSound()) content::MakeGameSoundsInBackground();
  content::RegisterScenes();
  // The scene goes before the platform it plays on (its sources and meshes use it).
  Scene scene;
  FrameStats stats;
  scene.SetStats(&stats);
  scene.AddSystem(&input);
  platform->Attach(scene, input, &stats);

  const std::string first = o.scene.empty() ? kFirstScene : o.scene;
  if (!scene.LoadNow(first)) {
    std::fprintf(stderr, "skyline: no scene named \"%s\"\n", first.c_str());
    return 2;
  }
  ApplyControlMode(scene, o);
  if (!o.view.empty()) {
    std::string viewError;
    if (!content::city::PlaceCameraAtViewpoint(scene, o.view, viewError)) {
      std::fprintf(stderr, "skyline: %s\n", viewError.c_str());
      scene.Clear();
      platform->Detach(scene);
      return 2;
    }
  }
  if (!o.startAt.empty()) {
    std::string startError;
    if (!SetStartPlace(scene, o.startAt, startError)) {
      std::fprintf(stderr, "skyline: %s\n", startError.c_str());
      scene.Clear();
      platform->Detach(scene);
      return 2;
    }
  }
  std::string loadedScene = scene.sceneName();
  uint64_t loads = 0;

  int exitCode = 0;
  double firstFrameSeconds = -1;
  KeyboardPause pause;
  VehicleTrace trace;
  if (!o.traceFile.empty() && !trace.Open(o.traceFile)) exitCode = 1;
  auto last = std::chrono::steady_clock::now();
  while (!RunLimitReached(o)) {
    const auto frameStart = std::chrono::steady_clock::now();
    double dt = kHeadlessFrame;
    if (platform->hasWindow()) {
      // Real time; the window's vertical sync paces the frames.
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    platform->SetPointerUse(CurrentPointerUse());
    platform->BeginFrame();
    scene.Frame(dt);
    // A script that went wrong ends the run at once (its error is logged): what follows
    // was written for a game in another state.
    if (!input.scriptError().empty()) {
      exitCode = 2;
      break;
    }
    pause.AfterFrame();
    trace.WriteFrame(scene);
    const bool lastFrame = RunLimitReached(o);
    if (!platform->EndFrame(lastFrame ? o.screenshotFile : std::string())) exitCode = 1;
    if (firstFrameSeconds < 0)
      firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
    if (scene.sceneName() != loadedScene || scene.sceneLoadCount() != loads) {
      loadedScene = scene.sceneName();
      loads = scene.sceneLoadCount();
      pause.Forget();
      ApplyControlMode(scene, o);
      std::string viewError;  // a scene without the city keeps its own camera
      if (!o.view.empty()) content::city::PlaceCameraAtViewpoint(scene, o.view, viewError);
      // A later play of the city starts at the place again; other scenes spawn no player.
      std::string startError;
      if (!o.startAt.empty()) SetStartPlace(scene, o.startAt, startError);
    }
    stats.EndWallFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
  }

  if (!trace.Close()) exitCode = 1;
  if (exitCode != 2 && !o.stateFile.empty() && !WriteState(o.stateFile, scene, stats)) exitCode = 1;
  if (o.stats) {
    std::fputs(stats.Report().c_str(), stdout);
    if (firstFrameSeconds >= 0) std::printf("first frame: %.3f s after start\n", firstFrameSeconds);
  }
  scene.Clear();
  platform->Detach(scene);
  return exitCode;
}

}  // namespace sky::app
