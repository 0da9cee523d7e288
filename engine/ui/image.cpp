/*
 * Picks the texture and its uv rectangle, fits the drawn area, then sends either one quad or the
 * fill polygons through the same unit-square mapping.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace sky {

void Image::Populate(UiDrawList& list, const WidgetGeometry& g) {
  const Colour c = drawColour();
  // Rejecting empty sizes here also keeps the aspect division below defined.
  if (c.a <= 0 || g.size.x <= 0 || g.size.y <= 0) return;
  const SpritePtr& s = activeSprite();
  const TexturePtr& texture = s && s->texture ? s->texture : Texture2D::White();
  const Rect uv = s ? s->uvRect() : Rect{0, 0, 1, 1};

  // The drawn area inside the rectangle, local units.
  Vec2 origin{0, 0}, size = g.size;
  if (preserveAspect && s && s->rect.width > 0 && s->rect.height > 0) {
    const float aspect = s->rect.width / s->rect.height;
    // The side that is too long shrinks and the result is centred: a 200 x 100 sprite in a 300 x
    // 100 rectangle is drawn 200 wide, starting at x 50.
    if (size.x / size.y > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    origin = (g.size - size) * 0.5f;
  }
  // Unit y runs up while v runs down, so unit y 1 gives uv.y, the sprite's top.
  auto vertex = [&](Vec2 unit) {
    return MakeVertex(g, origin + Vec2{unit.x * size.x, unit.y * size.y},
                      {uv.x + unit.x * uv.width, uv.y + (1 - unit.y) * uv.height}, c);
  };
  if (type == ImageType::Simple) {
    list.AddQuad(vertex({0, 0}), vertex({0, 1}), vertex({1, 1}), vertex({1, 0}), texture);
    return;
  }
  std::vector<UiVertex> verts;
  for (const auto& poly : FillPolygons(fillMethod, fillOrigin, fillAmount, fillClockwise)) {
    verts.clear();
    for (Vec2 p : poly) verts.push_back(vertex(p));
    list.AddConvexPolygon(verts, texture);
  }
}

}  // namespace sky
