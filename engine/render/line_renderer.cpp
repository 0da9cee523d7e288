/*
 * Holds a line's two ends and packs them, with their widths and colours, into a two-point ribbon.
 */
#include "engine/render/line_renderer.h"

#include <string>

#include "engine/core/log.h"

namespace sky {

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index == 0)
    start_ = p;
  else if (index == 1)
    end_ = p;
  else
    log::Warning("line: no end " + std::to_string(index) + " (a line has ends 0 and 1)");
}

// Any index but 1 reads the start, without a warning.
Vec3 LineRenderer::GetPosition(int index) const { return index == 1 ? end_ : start_; }

RibbonStrip LineRenderer::ToStrip(uint32_t layer) const {
  RibbonStrip s;
  s.blend = blend;
  s.layer = layer;
  // Blend and layer are already set, so a disabled line differs only in having no points.
  if (!enabled) return s;
  s.points.push_back({start_, startWidth, startColour});
  s.points.push_back({end_, endWidth, endColour});
  return s;
}

}  // namespace sky
