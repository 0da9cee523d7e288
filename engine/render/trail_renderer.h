// A trail left behind a moving point (bullet tracers, tyre streaks, sword swings): the
// points it passed in the last `time` seconds, drawn as a camera-facing ribbon that thins
// and fades towards its old end. The owner calls Update with the point's position each
// frame. Main thread only.
#pragma once

#include <deque>

#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/render/render_frame.h"

namespace sky {

class TrailRenderer {
 public:
  float time = 0.5f;            // seconds a point stays in the trail
  float startWidth = 0.2f;      // metres, at the newest point
  float endWidth = 0.0f;        // metres, at the oldest point
  Colour startColour = Colour::white();
  Colour endColour{1, 1, 1, 0};
  float minVertexDistance = 0.1f;  // metres between recorded points
  BlendMode blend = BlendMode::AlphaBlend;
  bool emitting = true;         // false: no new points, the old ones still age out

  // Advances the trail's clock by `dt` seconds with the head at `position`.
  void Update(float dt, Vec3 position);
  // Forgets every point (after a teleport, or when a pooled effect is reused).
  void Clear() { points_.clear(); }
  size_t pointCount() const { return points_.size(); }

  RibbonStrip ToStrip(uint32_t layer = 0) const;

 private:
  struct Point {
    Vec3 position;
    float birth;  // seconds on the trail's clock
  };
  std::deque<Point> points_;
  Vec3 head_;
  bool hasHead_ = false;
  float clock_ = 0;
};

}  // namespace sky
