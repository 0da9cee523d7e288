// A sprite: a region of a texture that an Image shows, with the pivot it was cut with.
#pragma once

#include <memory>

#include "engine/math/vec.h"
#include "engine/ui/rect.h"
#include "engine/ui/texture.h"

namespace sky {

struct Sprite {
  TexturePtr texture;
  Rect rect;                // the region, texture pixels, y down from the texture's top left
  Vec2 pivot{0.5f, 0.5f};   // fraction of the region, (0, 0) bottom left

  // A sprite over part of a texture; a region outside the texture is clipped to it.
  static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vec2 pivot = {0.5f, 0.5f});
  // A sprite over the whole texture, pivot at its centre (downloaded pictures).
  static std::shared_ptr<Sprite> FromTexture(TexturePtr texture);

  // The region as texture coordinates (0..1, v down from the top).
  Rect uvRect() const;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace sky
