// What the last frame cost the renderer.
#pragma once

#include <cstdint>

namespace sky {

struct RenderStats {
  uint32_t drawCalls = 0;      // GPU draw calls (a null renderer counts the ones it would make)
  uint64_t triangles = 0;      // triangles submitted, instances included
  uint32_t batches = 0;        // instanced mesh batches
  uint32_t lampLitBatches = 0; // of those, the ones lit per pixel because a lamp reaches them
  uint32_t instances = 0;      // mesh copies drawn
  uint32_t itemsCulled = 0;    // items left out by layer, distance or view volume (all cameras)
  uint32_t particles = 0;      // billboards drawn
  uint32_t cameras = 0;        // cameras drawn
  double cpuMilliseconds = 0;  // time spent inside Render (submission, not GPU time)
  float resolutionScale = 1;   // the scene's height in pixels over the window's
};

}  // namespace sky
