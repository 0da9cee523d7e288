// Skid marks under one wheel: put next to a WheelCollider (on the same object). While it is
// enabled and the wheel slides harder than `slipThreshold` (the larger of its forward and
// sideways slip), each frame lays the strip on towards where the tyre now touches, one
// quad per `segmentLength` of travel, a little above the ground, darker the harder the
// slide. A frame without a slide (or in the air, or disabled) ends the strip. The quads go
// into the one SkidmarkPool every emitter shares (bounded: the oldest are laid anew), which
// is drawn as one mesh through the active RenderSystem. Main thread only.
#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/vehicle/skidmark_pool.h"

namespace sky {

struct WheelHit;

class WheelSkidmarks : public Component {
 public:
  float slipThreshold = 2.0f;  // m/s: slower slides leave no mark
  float fullSlip = 8.0f;       // m/s: slides this hard leave the darkest mark
  float maxOpacity = 0.8f;     // 0..1, of the darkest mark
  float width = 0.25f;         // m, across the strip
  float segmentLength = 0.3f;  // m of travel per quad
  float lift = 0.02f;          // m above the ground, so the road does not hide the mark

  // True while a strip is being laid.
  bool marking() const { return marking_; }

  // One contact of the wheel: lays the strip on (`hit` null or a slide too weak ends it).
  // Update calls it with the WheelCollider's last ground hit; the game may call it for a
  // wheel of its own.
  void Feed(const WheelHit* hit);

  void Update() override;
  void OnDisable() override;

  // The quads of every emitter.
  static SkidmarkPool& pool();
  // Draws the pool through the active render system (Update does it; a no-op without one).
  static void Draw();

 private:
  bool marking_ = false;
  Vec3 lastLeft_, lastRight_;  // world: the edge the strip has reached
  Vec3 lastCentre_;            // world: the middle of that edge, on the ground
};

}  // namespace sky
