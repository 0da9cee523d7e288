/*
 * Fills a mesh quad by quad up to the capacity, then overwrites the oldest quads in place. Indices
 * are written only while filling, since a reused slot keeps its four vertex positions in the
 * buffer.
 */
#include "engine/vehicle/skidmark_pool.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// At least one quad, so Add has a slot to write and its modulo never divides by zero.
SkidmarkPool::SkidmarkPool(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

void SkidmarkPool::Add(Vec3 fromLeft, Vec3 fromRight, Vec3 toLeft, Vec3 toRight, Vec3 normal, float opacity) {
  if (!Finite(fromLeft) || !Finite(fromRight) || !Finite(toLeft) || !Finite(toRight) || !Finite(normal)) return;
  Colour colour = kMarkColour;
  colour.a = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 0.0f;
  size_t quad;
  if (quadCount() < capacity_) {
    quad = quadCount();
    mesh_.vertices.resize(mesh_.vertices.size() + 4);
    const auto base = static_cast<uint32_t>(quad * 4);
    // Front faces up: Cross(b - a, c - a) along the normal for a strip running forward
    // with left and right as laid.
    for (uint32_t i : {0u, 2u, 1u, 1u, 2u, 3u}) mesh_.indices.push_back(base + i);
  } else {
    // next_ stays 0 while filling, so with capacity 3 the fourth quad replaces quad 0, the fifth
    // quad 1.
    quad = next_;
    next_ = (next_ + 1) % capacity_;
  }
  MeshVertex* v = &mesh_.vertices[quad * 4];
  const Vec3 corners[4] = {fromLeft, fromRight, toLeft, toRight};
  for (int i = 0; i < 4; ++i) v[i] = {corners[i], normal, colour};
  ++version_;
}

void SkidmarkPool::Clear() {
  mesh_.vertices.clear();
  mesh_.indices.clear();
  next_ = 0;
  // Counts on rather than resetting, so a copy drawn earlier sees a change.
  ++version_;
}

}  // namespace sky
