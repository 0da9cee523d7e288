// What the interface draws in one frame: coloured, textured triangles in screen units
// (window size, y down from the top left), in draw order, grouped into commands that share
// a texture. Built without any GL (headless runs and tests read it); the UI drawer turns
// it into GL draw calls. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/ui/texture.h"

namespace sky {

struct UiVertex {
  Vec2 position;  // screen units, y down from the top left
  Vec2 uv;        // texture coordinates, v down from the texture's top
  Colour colour;  // multiplies the texture
};

struct UiDrawCommand {
  TexturePtr texture;       // never null (white for plain colour)
  uint32_t firstIndex = 0;  // into indices()
  uint32_t indexCount = 0;
};

class UiDrawList {
 public:
  // Starts a new frame laid out for a screen of that size.
  void Clear(int screenWidth, int screenHeight);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // Four corners in order around the quad (two triangles a-b-c, a-c-d).
  void AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d, const TexturePtr& texture);
  // A polygon drawn as a fan from its first vertex (convex, or star-shaped around that
  // vertex); fewer than 3 vertices draw nothing.
  void AddConvexPolygon(std::span<const UiVertex> vertices, const TexturePtr& texture);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }
  bool empty() const { return indices_.empty(); }

  // Screen area covered by the triangles drawn with `texture` (all when null), counting
  // overlaps twice. For tests and tools.
  float CoveredArea(const Texture2D* texture = nullptr) const;

 private:
  void BeginCommand(const TexturePtr& texture);

  int screenWidth_ = 0, screenHeight_ = 0;
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiDrawCommand> commands_;
};

}  // namespace sky
