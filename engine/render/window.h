// The game's window with its OpenGL context (SDL2 underneath; no SDL or GL header leaks
// out of here). Made only when there is a display: headless runs never make one. Event
// pumping belongs to the input module; the window reads its size from SDL each time it is
// asked, so resizes need no event handling here. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace sky {

enum class GlApi {
  Desktop33,  // OpenGL 3.3 core (desktop builds)
  Es30,       // OpenGL ES 3.0 (the phone build; also to check shaders on the desktop)
};

struct WindowOptions {
  std::string title = "Skyline";
  int width = 1280;         // pixels (--size WxH)
  int height = 720;
  bool fullscreen = false;  // desktop-sized full screen (--fullscreen)
  bool resizable = true;
  bool hidden = false;      // no window on screen (render tests)
  bool vsync = true;
  GlApi api = GlApi::Desktop33;
};

struct DisplayMode {
  int width = 0, height = 0;  // pixels
  int refreshRate = 0;        // hertz, 0 when unknown
};

class Window {
 public:
  // Opens the window and makes its GL context current; nullptr (with a log line) when
  // there is no display or no suitable context. A size larger than the display is
  // shrunk to fit it, with a warning.
  static std::unique_ptr<Window> Create(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Window size in screen units, and the drawable size in pixels (they differ on high-DPI).
  int width() const;
  int height() const;
  int drawableWidth() const;
  int drawableHeight() const;

  void SetSize(int width, int height);
  bool fullscreen() const;
  void SetFullscreen(bool on);
  // Size and full-screen together, as the settings screen picks them.
  void SetResolution(int width, int height, bool fullscreen);
  // The desktop's current mode on the window's display.
  DisplayMode CurrentDisplayMode() const;
  void SetTitle(const std::string& title);
  void SetVsync(bool on);
  // Keep the screen awake (no screen saver or dimming) while the game runs.
  void SetKeepScreenOn(bool on);

  GlApi api() const { return api_; }
  // Shows what was drawn (swaps the buffers).
  void SwapBuffers();

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Window() = default;
  std::unique_ptr<Impl> impl_;
  GlApi api_ = GlApi::Desktop33;
};

}  // namespace sky
