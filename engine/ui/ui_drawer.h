// Draws a UI draw list with OpenGL (3.3 core on the desktop, ES 3.0 on phones) over what
// the current framebuffer holds: call it after the 3D frame, before the buffers swap, with
// the GL context current. GL objects are made on the first draw and must be destroyed
// with the same context current. The only part of the interface that touches GL.
// Main thread only.
#pragma once

#include <memory>

#include "engine/ui/draw_list.h"

namespace sky {

class UiDrawer {
 public:
  UiDrawer();
  ~UiDrawer();
  UiDrawer(const UiDrawer&) = delete;
  UiDrawer& operator=(const UiDrawer&) = delete;

  // Draws the list scaled to a viewport of that many pixels (the window's drawable size).
  // False, logged once, when the context cannot run the UI shader.
  bool Draw(const UiDrawList& list, int viewportWidth, int viewportHeight);
  // Draw calls made by the last Draw.
  int drawCalls() const { return drawCalls_; }
  // GPU copies of textures held now.
  size_t textureCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  int drawCalls_ = 0;
};

}  // namespace sky
