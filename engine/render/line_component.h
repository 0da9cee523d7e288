// A straight line drawn as a camera-facing ribbon (a laser, an aim line): the scene face
// of LineRenderer. The ends are world positions unless useWorldSpace is off, then they
// are in the object's own space and move with it. The component's enabled flag shows the
// line. Main thread only.
//
// Subclasses that override OnEnable or OnDisable call the base.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene_registry.h"
#include "engine/scene/component.h"

namespace sky {

class LineRendererComponent : public Component {
 public:
  ~LineRendererComponent() override;

  // Widths, colours and blending; its own `enabled` stays on (the component's switch is
  // the one that shows the line).
  LineRenderer line;
  bool useWorldSpace = true;

  // End 0 or 1; other indices are logged and ignored.
  void SetPosition(int index, Vec3 position) { line.SetPosition(index, position); }
  Vec3 GetPosition(int index) const { return line.GetPosition(index); }
  void SetWidths(float start, float end) {
    line.startWidth = start;
    line.endWidth = end;
  }
  void SetColours(Colour start, Colour end) {
    line.startColour = start;
    line.endColour = end;
  }

  // The ribbon in world space on the object's layer.
  RibbonStrip ToStrip() const;

  static const std::vector<LineRendererComponent*>& all() { return Registry().members(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  static ComponentRegistry<LineRendererComponent>& Registry();
  size_t slot_ = ComponentRegistry<LineRendererComponent>::kNoSlot;
};

}  // namespace sky
