/*
 * Opens an SDL window with an OpenGL context and passes later calls on to SDL. Create works in a
 * fixed order: start video, choose the context attributes, settle the size, make the window, then
 * the context, and last the vsync, which applies to the current context. The resulting Window owns
 * the SDL window, the context and one start of the video subsystem, and its destructor gives these
 * back. The other methods use impl_ unchecked, relying on Create to have filled it.
 */
#include "engine/render/window.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/window_sdl.h"

namespace sky {

std::unique_ptr<Window> Window::Create(const WindowOptions& o) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error(std::string("no display for the window: ") + SDL_GetError());
    return nullptr;
  }
  // Clears attributes left by an earlier window. The new ones must be set before SDL_CreateWindow,
  // which picks the pixel format from them.
  SDL_GL_ResetAttributes();
  if (o.api == GlApi::Es30) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
  if (w != o.width || h != o.height) log::Warning("window size " + std::to_string(o.width) + "x" +
                                                  std::to_string(o.height) + " is not usable; using 1280x720");
  // A window larger than the display shows nothing more and costs frame-buffer memory.
  SDL_Rect display{};
  // Display 0 is asked because there is no window yet to tell which display it is on. Each side is
  // cut on its own: 2560x900 on a 1920x1080 display becomes 1920x900.
  if (SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0 && (w > display.w || h > display.h)) {
    const int fw = std::min(w, display.w), fh = std::min(h, display.h);
    log::Warning("window size " + std::to_string(w) + "x" + std::to_string(h) + " is larger than the display (" +
                 std::to_string(display.w) + "x" + std::to_string(display.h) + "); using " + std::to_string(fw) + "x" +
                 std::to_string(fh));
    w = fw;
    h = fh;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* sw = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!sw) {
    log::Error(std::string("window not created: ") + SDL_GetError());
    // SDL counts the starts of a subsystem, so each failure after the start above gives its own
    // one back.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(sw);
  if (!ctx) {
    log::Error(std::string(o.api == GlApi::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
               " context not created: " + SDL_GetError());
    SDL_DestroyWindow(sw);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(sw, ctx);
  std::unique_ptr<Window> win(new Window());
  win->impl_ = std::make_unique<Impl>();
  win->impl_->window = sw;
  win->impl_->context = ctx;
  win->api_ = o.api;
  win->SetVsync(o.vsync);
  return win;
}

Window::~Window() {
  if (!impl_) return;
  // The context goes before its window, and the video subsystem last, since both depend on it.
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return w;
}
int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return h;
}
int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}
int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

void Window::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::Warning("window size " + std::to_string(width) + "x" + std::to_string(height) + " ignored");
    return;
  }
  SDL_SetWindowSize(impl_->window, width, height);
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log::Warning(std::string("full screen not changed: ") + SDL_GetError());
}

void Window::SetResolution(int width, int height, bool full) {
  // When going windowed, full screen ends first so that the size lands on an ordinary window. When
  // going full, the size is set beforehand, and desktop full screen then covers the display
  // whatever that size was.
  if (!full) SetFullscreen(false);
  SetSize(width, height);
  if (full) SetFullscreen(true);
}

DisplayMode Window::CurrentDisplayMode() const {
  SDL_DisplayMode mode{};
  int index = SDL_GetWindowDisplayIndex(impl_->window);
  // If the window's display is unknown (a negative index), display 0 stands in; if the query
  // fails, the mode is all zeros.
  if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) != 0) return {};
  return {mode.w, mode.h, mode.refresh_rate};
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

// An interval of -1 asks for adaptive sync, where a late frame is shown at once instead of waiting
// for the next refresh.
void Window::SetVsync(bool on) {
  // Adaptive sync first, plain sync if the driver lacks it.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::SetKeepScreenOn(bool on) {
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }

}  // namespace sky
