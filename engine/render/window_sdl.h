// Engine-internal: the SDL objects behind a Window, for the modules that must reach them
// (input reads events for this window). Include only from engine .cpp files.
#pragma once

#include <SDL.h>

#include "engine/render/window.h"

namespace sky {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

inline SDL_Window* SdlWindowOf(Window& w) { return w.impl().window; }

}  // namespace sky
