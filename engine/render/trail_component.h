// A trail behind a moving object (bullet tracers, tyre streaks): the scene face of
// TrailRenderer. The render system feeds it the object's position and the frame time each
// frame while the component is enabled and its object active. Showing a pooled object
// again keeps its old points: call Clear() on reuse. Main thread only.
//
// Subclasses that override OnEnable or OnDisable call the base.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/render_frame.h"
#include "engine/render/scene_registry.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/component.h"

namespace sky {

class TrailRendererComponent : public Component {
 public:
  ~TrailRendererComponent() override;

  // Widths, colours, blending, emitting, minimum vertex distance.
  TrailRenderer trail;

  // Seconds a point stays in the trail.
  float time() const { return trail.time; }
  void setTime(float seconds) { trail.time = seconds > 0 ? seconds : 0; }
  // Forgets every point (after a teleport, or when a pooled effect is reused).
  void Clear() { trail.Clear(); }
  size_t pointCount() const { return trail.pointCount(); }

  // One frame at the object's position (the render system calls it).
  void Follow(float deltaTime);
  RibbonStrip ToStrip() const;

  static const std::vector<TrailRendererComponent*>& all() { return Registry().members(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  static ComponentRegistry<TrailRendererComponent>& Registry();
  size_t slot_ = ComponentRegistry<TrailRendererComponent>::kNoSlot;
};

}  // namespace sky
