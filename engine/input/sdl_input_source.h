// Window input through SDL: once per frame, as an InputSystem source, it takes every
// pending SDL event and feeds the engine's input state: keys by SDL key name, mouse motion
// (captured in relative mode while the mouse looks around, so it never meets the screen
// edge; see CapturesMouse) and buttons (0 left, 1 right, 2 middle; the wheel is ignored),
// fingers as touches, typed text for the focused text field, and a game controller (left
// stick "Horizontal" / "Vertical", right stick "Mouse X" / "Mouse Y", A "Jump", right
// trigger "Fire1", X "punch", B "kick"). Window focus changes, the quit request and F5
// (the full-screen key; it also reaches Input as a key) go to the app's callbacks. The
// window initialises SDL video; this source only adds the game-controller subsystem.
// Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace sky {

class InputSystem;

// What the game uses the pointer for, as the app tells the source every frame.
struct PointerUse {
  bool mouseLook = false;  // the mouse turns the camera (playing with the keyboard scheme)
  bool menuShown = false;  // a panel, store or pause covers the play: the pointer clicks
};

class SdlInputSource {
 public:
  // The pointer is captured (hidden, relative motion) only for mouse look with no menu up
  // and while the window has focus; it is released on focus loss and taken back on gain.
  static bool CapturesMouse(PointerUse use, bool windowFocused) {
    return use.mouseLook && !use.menuShown && windowFocused;
  }

  SdlInputSource();
  ~SdlInputSource();
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  // Adds Pump to the input system's sources (keep this object alive as long).
  void AttachTo(InputSystem& input);
  // Takes every pending event; then samples the controller and latches the touches.
  void Pump();

  // The window gained (true) or lost (false) focus; everything held is released on loss.
  void SetFocusHandler(std::function<void(bool focused)> handler) { onFocus_ = std::move(handler); }
  // The window was closed or the system asked to quit (default: Application::Quit).
  void SetQuitHandler(std::function<void()> handler) { onQuit_ = std::move(handler); }
  // F5 went down.
  void SetFullscreenToggleHandler(std::function<void()> handler) { onFullscreenToggle_ = std::move(handler); }
  // Takes effect at the next Pump.
  void SetPointerUse(PointerUse use) { pointerUse_ = use; }
  // Whether the last Pump wanted the pointer captured (what it asked SDL for, when SDL
  // video is up).
  bool mouseCaptured() const { return mouseCaptured_; }
  // The window size used when an event names no window SDL knows (window units).
  void SetWindowSize(int width, int height);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::function<void(bool)> onFocus_;
  std::function<void()> onQuit_;
  std::function<void()> onFullscreenToggle_;
  PointerUse pointerUse_;
  bool mouseCaptured_ = false;
};

}  // namespace sky
