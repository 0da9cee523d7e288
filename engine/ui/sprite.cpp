/*
 * Cuts sprites out of textures, substituting the shared white texture for a null one so that a
 * created sprite has something to show.
 */
#include "engine/ui/sprite.h"

#include <algorithm>

namespace sky {

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vec2 pivot) {
  auto s = std::make_shared<Sprite>();
  if (!texture) texture = Texture2D::White();
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  const float x0 = std::clamp(rect.x, 0.0f, w), y0 = std::clamp(rect.y, 0.0f, h);
  // Using x0 and y0 as lower bounds keeps the size from going negative. In a 64-wide texture, x =
  // 50 with width 30 ends at 64, leaving a width of 14.
  const float x1 = std::clamp(rect.xMax(), x0, w), y1 = std::clamp(rect.yMax(), y0, h);
  s->texture = std::move(texture);
  s->rect = {x0, y0, x1 - x0, y1 - y0};
  s->pivot = pivot;
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(TexturePtr texture) {
  if (!texture) texture = Texture2D::White();
  // Measured before the texture pointer is moved away in the call below.
  Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Create(std::move(texture), whole, {0.5f, 0.5f});
}

Rect Sprite::uvRect() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace sky
