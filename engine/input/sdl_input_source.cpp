/*
 * Drains SDL's event queue once per Pump and turns it into calls on Input, Touches and TextEntry.
 * Impl remembers which keys, buttons and fingers are held, so that losing focus can release them,
 * and which controller state was last fed, so that changes alone are passed on. After the events,
 * Pump samples the controller, latches the touches, and then brings SDL's cursor, mouse capture
 * and text input in line with what the game asks for. The latch has to follow the event loop, or
 * finger events would show a frame late.
 */
#include "engine/input/sdl_input_source.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/key_code.h"
#include "engine/input/text_entry.h"
#include "engine/input/touches.h"

namespace sky {

namespace {

// Stick travel inside this fraction reads as centred.
constexpr float kStickDeadZone = 0.2f;
// The right trigger counts as pressed past this fraction.
constexpr float kTriggerThreshold = 0.5f;

// SDL reports sticks as -32768..32767, so full travel to the negative side comes out a hair below
// -1. Triggers run from 0 to 1.
float AxisValue(SDL_GameController* c, SDL_GameControllerAxis axis) {
  return static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
}

}  // namespace

struct SdlInputSource::Impl {
  // Set when our own init of the subsystem succeeded; the destructor then balances it with one
  // quit.
  bool ownsControllerSubsystem = false;
  int fallbackWidth = 1280, fallbackHeight = 720;
  // Held keys, kept so ReleaseAll can lift them: the key-up may go to another window once focus is
  // lost.
  std::set<KeyCode> keysDown;
  std::array<bool, 3> mouseDown{};
  std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to small touch ids
  // Open handles, each closed by CloseController or the destructor. The first entry, the lowest
  // instance id, is the one that is sampled.
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  // Controller state last sampled, to feed only changes.
  std::map<std::string, bool> padButtons;
  // True while that stick overrides its axes, so centring it hands them back once and then leaves
  // them alone.
  bool leftStickSet = false, rightStickSet = false;
  bool textInputOn = false;
  bool relativeOn = false;      // what we last asked SDL for
  bool captureWarned = false;   // the one warning when SDL can't capture
  bool cursorShown = true;
  bool focused = true;

  // Tries the event's window, then the one with keyboard focus, then the one under the mouse. The
  // fallback size stands if none is found.
  void WindowSize(Uint32 windowId, int& w, int& h) const {
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) window = SDL_GetKeyboardFocus();
    if (!window) window = SDL_GetMouseFocus();
    w = fallbackWidth;
    h = fallbackHeight;
    if (window) SDL_GetWindowSize(window, &w, &h);
  }

  // Returns -1 for an unknown finger unless `create` is set. Ids are reused: with 0 and 1 down,
  // lifting 0 makes the next finger 0 again.
  int TouchId(SDL_FingerID finger, bool create) {
    auto it = fingers.find(finger);
    if (it != fingers.end()) return it->second;
    if (!create) return -1;
    // The smallest id no finger on the screen has.
    int id = 0;
    // The map is ordered by SDL's ids, not ours, so each candidate needs a full scan; the loop
    // ends on the first scan that finds it unused.
    for (bool taken = true; taken;) {
      taken = false;
      for (const auto& [f, used] : fingers)
        if (used == id) taken = true;
      if (taken) ++id;
    }
    fingers[finger] = id;
    return id;
  }

  // Lifts what is held and forgets it. With the finger map empty, later motion or lift events of
  // those fingers find no id and are dropped.
  void ReleaseAll() {
    for (KeyCode k : keysDown) Input::SetKey(k, false);
    keysDown.clear();
    for (int b = 0; b < 3; ++b)
      if (mouseDown[static_cast<size_t>(b)]) Input::SetMouseButton(b, false);
    mouseDown = {};
    for (auto& [name, down] : padButtons)
      if (down) Input::SetButton(name, false);
    padButtons.clear();
    Touches::CancelAll();
    fingers.clear();
  }

  void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
      log::Warning(std::string("game controller cannot be opened: ") + SDL_GetError());
      return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL can announce a device that is already open. Opening it again added a reference to the
    // same handle, which this close gives back.
    if (controllers.count(id)) {
      SDL_GameControllerClose(c);
      return;
    }
    controllers[id] = c;
    const char* name = SDL_GameControllerName(c);
    log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
  }

  void CloseController(SDL_JoystickID id) {
    auto it = controllers.find(id);
    if (it == controllers.end()) return;
    SDL_GameControllerClose(it->second);
    controllers.erase(it);
    log::Info("game controller disconnected");
  }

  // A name seen for the first time starts as not pressed, so an idle button feeds nothing.
  void PadButton(const std::string& name, bool down) {
    bool& was = padButtons[name];
    if (was != down) Input::SetButton(name, down);
    was = down;
  }

  // One stick onto two axes, handing them back when centred.
  static void Stick(float x, float y, const char* xAxis, const char* yAxis, bool& set) {
    // The dead zone is round, measured on both axes together: 0.15 on each gives about 0.21 and
    // counts as deflected. Values past it are passed on unscaled.
    if (std::hypot(x, y) >= kStickDeadZone) {
      Input::SetAxis(xAxis, x);
      Input::SetAxis(yAxis, y);
      set = true;
    } else if (set) {
      Input::ClearAxisOverride(xAxis);
      Input::ClearAxisOverride(yAxis);
      set = false;
    }
  }

  void SampleController() {
    if (controllers.empty()) {
      if (leftStickSet) Stick(0, 0, "Horizontal", "Vertical", leftStickSet);
      if (rightStickSet) Stick(0, 0, "Mouse X", "Mouse Y", rightStickSet);
      // The names are already in the map, so PadButton inserts nothing while the loop walks it.
      for (auto& [name, down] : padButtons) PadButton(name, false);
      return;
    }
    SDL_GameController* c = controllers.begin()->second;
    // SDL's stick y grows downwards; ours grows upwards.
    Stick(AxisValue(c, SDL_CONTROLLER_AXIS_LEFTX), -AxisValue(c, SDL_CONTROLLER_AXIS_LEFTY), "Horizontal", "Vertical",
          leftStickSet);
    Stick(AxisValue(c, SDL_CONTROLLER_AXIS_RIGHTX), -AxisValue(c, SDL_CONTROLLER_AXIS_RIGHTY), "Mouse X", "Mouse Y",
          rightStickSet);
    PadButton("Jump", SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A));
    PadButton("punch", SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_X));
    PadButton("kick", SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B));
    PadButton("Fire1", AxisValue(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerThreshold);
  }
};

SdlInputSource::SdlInputSource() : impl_(std::make_unique<Impl>()) {
  // Fingers are touches and the mouse is the mouse: no synthetic copies of either.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A failure here costs controllers alone; the other input goes on working.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    impl_->ownsControllerSubsystem = true;
  else
    log::Warning(std::string("game controllers unavailable: ") + SDL_GetError());
  // Text input is for focused fields only (SDL starts with it on).
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

SdlInputSource::~SdlInputSource() {
  // Handles are closed before the subsystem that owns them is shut down.
  for (auto& [id, c] : impl_->controllers) SDL_GameControllerClose(c);
  impl_->controllers.clear();
  if (impl_->relativeOn) SDL_SetRelativeMouseMode(SDL_FALSE);
  if (impl_->ownsControllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputSource::AttachTo(InputSystem& input) {
  input.AddSource([this] { Pump(); });
}

void SdlInputSource::SetWindowSize(int width, int height) {
  // A zero or negative size is ignored and the previous fallback stays.
  if (width > 0 && height > 0) {
    impl_->fallbackWidth = width;
    impl_->fallbackHeight = height;
  }
}

void SdlInputSource::Pump() {
  Impl& d = *impl_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        if (onQuit_)
          onQuit_();
        else
          Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          const bool gained = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          d.focused = gained;
          // Runs before the callback, so the app's handler already sees the input released.
          if (!gained) d.ReleaseAll();
          if (onFocus_) onFocus_(gained);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped: a held key counts as one press.
        if (e.key.repeat) break;
        // Looks the key up by its name in the current keyboard layout; keys outside our table are
        // ignored.
        const auto key = KeyFromName(SDL_GetKeyName(e.key.keysym.sym));
        if (!key) break;
        const bool down = e.type == SDL_KEYDOWN;
        Input::SetKey(*key, down);
        if (down)
          d.keysDown.insert(*key);
        else
          d.keysDown.erase(*key);
        if (down && *key == KeyCode::F5 && onFullscreenToggle_) onFullscreenToggle_();
        break;
      }
      case SDL_TEXTINPUT: TextEntry::AddText(e.text.text); break;
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        int w, h;
        d.WindowSize(e.motion.windowID, w, h);
        // SDL's y grows downwards from the top, ours upwards from the bottom: in a window 720
        // high, y 20 becomes 700.
        Input::SetMousePosition({static_cast<float>(e.motion.x), static_cast<float>(h - e.motion.y)});
        Input::AddMouseDelta({static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // Side buttons map to -1 and are skipped, which also keeps the index within mouseDown.
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (b < 0) break;
        int w, h;
        d.WindowSize(e.button.windowID, w, h);
        Input::SetMousePosition({static_cast<float>(e.button.x), static_cast<float>(h - e.button.y)});
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        Input::SetMouseButton(b, down);
        d.mouseDown[static_cast<size_t>(b)] = down;
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int w, h;
        d.WindowSize(e.tfinger.windowID, w, h);
        // Finger positions come as fractions of the window, y down.
        const Vec2 p{e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h)};
        // A finger gets an id on touching down; motion or lift of one we do not know yields -1 and
        // is skipped.
        const int id = d.TouchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) {
          Touches::FingerDown(id, p);
        } else if (e.type == SDL_FINGERMOTION) {
          Touches::FingerMove(id, p);
        } else {
          Touches::FingerUp(id, p);
          // Erased after FingerUp has used the id, which frees it for the next finger.
          d.fingers.erase(e.tfinger.fingerId);
        }
        break;
      }
      // `which` is a device index when a controller is added but an instance id when one is
      // removed, hence the different parameters.
      case SDL_CONTROLLERDEVICEADDED: d.OpenController(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: d.CloseController(e.cdevice.which); break;
      default: break;
    }
  }
  // Skipped without focus, so a button still held on the pad is not pressed again right after
  // ReleaseAll.
  if (d.focused) d.SampleController();
  Touches::BeginFrame();

  // Follow what the game asked for: the cursor, relative motion, text input.
  const bool cursor = Input::cursorVisible();
  if (cursor != d.cursorShown && SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
    d.cursorShown = cursor;
  }
  // Re-asserted every frame: SDL may drop the capture behind our back (another program
  // grabbing the pointer), and the next frame, typically after a click, takes it back.
  const bool capture = CapturesMouse(pointerUse_, d.focused);
  // Acts when the wish has changed or when SDL's actual mode differs from it.
  if (SDL_WasInit(SDL_INIT_VIDEO) && (capture != d.relativeOn || capture != (SDL_GetRelativeMouseMode() == SDL_TRUE))) {
    // On failure relativeOn keeps its old value, so the next Pump tries again while the warning
    // appears once.
    if (SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) == 0) {
      if (capture != d.relativeOn) log::Debug(capture ? "mouse captured for looking around" : "mouse released");
      d.relativeOn = capture;
    } else if (capture && !d.captureWarned) {
      log::Warning(std::string("the mouse can't be captured for looking around: ") + SDL_GetError());
      d.captureWarned = true;
    }
  }
  mouseCaptured_ = capture;
  const bool text = TextEntry::active();
  if (text != d.textInputOn && SDL_WasInit(SDL_INIT_VIDEO)) {
    text ? SDL_StartTextInput() : SDL_StopTextInput();
    d.textInputOn = text;
  }
}

}  // namespace sky
