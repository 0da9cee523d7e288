// A straight line between two world points drawn as a camera-facing ribbon (a laser, a
// rope, an aim line). Plain state; ToStrip gives what RenderFrame::ribbons takes.
#pragma once

#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/render/render_frame.h"

namespace sky {

class LineRenderer {
 public:
  float startWidth = 0.05f;  // metres
  float endWidth = 0.05f;    // metres
  Colour startColour = Colour::white();
  Colour endColour = Colour::white();
  BlendMode blend = BlendMode::AlphaBlend;
  bool enabled = true;

  // End 0 or 1; other indices are logged and ignored.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(Vec3 start, Vec3 end) { start_ = start; end_ = end; }

  // The ribbon to draw (no points while disabled).
  RibbonStrip ToStrip(uint32_t layer = 0) const;

 private:
  Vec3 start_, end_;
};

}  // namespace sky
