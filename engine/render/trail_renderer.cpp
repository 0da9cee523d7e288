/*
 * Update ages a trail on a private clock, dropping expired points and adding one when the head has
 * moved far enough; ToStrip reads the points' ages from that clock to shape the ribbon.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/math/mathf.h"

namespace sky {

void TrailRenderer::Update(float dt, Vec3 position) {
  clock_ += std::max(dt, 0.0f);
  head_ = position;
  // Once emitting stops, ToStrip no longer adds the head, so the ribbon ends at its last recorded
  // point.
  hasHead_ = emitting;
  float keep = std::max(time, 0.0f);
  while (!points_.empty() && clock_ - points_.front().birth > keep) points_.pop_front();
  if (!emitting) return;
  if (points_.empty() || Distance(points_.back().position, position) >= minVertexDistance)
    points_.push_back({position, clock_});
}

RibbonStrip TrailRenderer::ToStrip(uint32_t layer) const {
  RibbonStrip s;
  s.blend = blend;
  s.layer = layer;
  float span = std::max(time, 1e-4f);
  auto add = [&](Vec3 p, float birth) {
    // With the default time of 0.5, a point 0.25 seconds old gets t = 0.5 and so a width of 0.1,
    // halfway from 0.2 to 0.
    float t = Clamp01((clock_ - birth) / span);  // 0 newest .. 1 oldest
    s.points.push_back({p, Lerp(startWidth, endWidth, t), Lerp(startColour, endColour, t)});
  };
  // Oldest first, then the live head so the trail reaches the moving point.
  for (const Point& p : points_) add(p.position, p.birth);
  if (hasHead_ && !points_.empty() && Distance(points_.back().position, head_) > 1e-4f) add(head_, clock_);
  if (s.points.size() < 2) s.points.clear();
  return s;
}

}  // namespace sky
