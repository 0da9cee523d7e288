/*
 * Gathers triangles into one shared vertex array and one index array, split into commands that
 * each cover a run of indices with one texture. The Add methods first let BeginCommand choose the
 * command, then append to it, so drawing order is the order of the calls.
 */
#include "engine/ui/draw_list.h"

#include <cmath>

namespace sky {

void UiDrawList::Clear(int screenWidth, int screenHeight) {
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  vertices_.clear();
  indices_.clear();
  commands_.clear();
}

void UiDrawList::BeginCommand(const TexturePtr& texture) {
  const TexturePtr& tex = texture ? texture : Texture2D::White();
  // Only the last command is compared: textures A, B, A make three commands, because joining the
  // two A runs would change what overlaps what.
  if (!commands_.empty() && commands_.back().texture == tex) return;
  commands_.push_back({tex, static_cast<uint32_t>(indices_.size()), 0});
}

void UiDrawList::AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d,
                         const TexturePtr& texture) {
  BeginCommand(texture);
  const auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c, d});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  commands_.back().indexCount += 6;
}

void UiDrawList::AddConvexPolygon(std::span<const UiVertex> vertices, const TexturePtr& texture) {
  if (vertices.size() < 3) return;
  BeginCommand(texture);
  const auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  // A fan around the first vertex, which fills the shape correctly only if it is convex. Five
  // vertices give 0-1-2, 0-2-3 and 0-3-4.
  for (uint32_t i = 1; i + 1 < vertices.size(); ++i) {
    indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    commands_.back().indexCount += 3;
  }
}

float UiDrawList::CoveredArea(const Texture2D* texture) const {
  double area = 0;
  for (const auto& cmd : commands_) {
    if (texture && cmd.texture.get() != texture) continue;
    for (uint32_t i = cmd.firstIndex; i + 3 <= cmd.firstIndex + cmd.indexCount; i += 3) {
      const Vec2 a = vertices_[indices_[i]].position, b = vertices_[indices_[i + 1]].position,
                 c = vertices_[indices_[i + 2]].position;
      // Half the cross product, made positive so winding does not matter. Overlapping triangles
      // are each counted in full.
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
  }
  return static_cast<float>(area);
}

}  // namespace sky
