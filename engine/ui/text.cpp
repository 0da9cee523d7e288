/*
 * Turns a string into glyph quads: the layout is computed in canvas units, then each glyph is
 * fetched at its on-screen pixel size and scaled back to those units. Populate lays the text out
 * once and draws it up to twice, shadow first so that the text covers it.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace sky {

TextLayout Text::LayoutForWidth(float width) const {
  return LayOutText(font(), text, fontSize, horizontalOverflow == HorizontalWrapMode::Wrap ? width : 0, lineSpacing);
}

TextLayout Text::Layout() const {
  const RectTransform* rt = rectTransform();
  // Without a RectTransform the width is 0, which means no limit.
  return LayoutForWidth(rt ? rt->size().x : 0);
}

float Text::preferredWidth() const { return LayOutText(font(), text, fontSize, 0, lineSpacing).width; }
// Goes through Layout(), so with wrapping on the height depends on the rectangle's current width.
float Text::preferredHeight() const { return Layout().height; }

void DrawTextLayout(UiDrawList& list, const WidgetGeometry& g, Vec2 at, Vec2 size, const TextLayout& layout,
                    Font& font, TextAnchor alignment, Colour colour) {
  if (layout.lines.empty() || colour.a <= 0 || !font.loaded()) return;
  // The enum runs row by row, three to a row: LowerCenter is 7, giving column 1 and row 2.
  const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
  // Rasterise at the size the glyphs cover on screen, so they stay crisp at any scale.
  const float screenScale = g.toScreen.averageScale();
  const int pixelSize = static_cast<int>(std::lround(layout.fontSize * screenScale));
  if (pixelSize <= 0) return;
  // Size 14 at scale 1.5 rasterises at 21 pixels, so each glyph pixel covers 14 / 21 of a unit.
  const float unitsPerPixel = layout.fontSize / static_cast<float>(pixelSize);
  // Top of the text block in local units (y up).
  const float top = at.y + size.y - (size.y - layout.height) * 0.5f * static_cast<float>(row);
  // Fetching a glyph may empty the atlas, which would leave texture coordinates already queued
  // pointing at the wrong contents.
  const uint32_t generation = font.atlasGeneration();
  for (const TextLine& line : layout.lines) {
    // Column 0, 1 or 2 takes none, half or all of the spare width; a line wider than the box has
    // negative spare width and spills over.
    const float left = at.x + (size.x - line.width) * 0.5f * static_cast<float>(column);
    const float baseline = top - line.baseline;
    for (size_t i = line.first; i < line.first + line.count; ++i) {
      const LaidOutChar& ch = layout.chars[i];
      const Font::Glyph* glyph = font.GetGlyph(ch.codepoint, pixelSize);
      if (!glyph || glyph->size.x <= 0) continue;
      if (font.atlasGeneration() != generation) return;  // the atlas was emptied; the next frame redraws
      // Glyph bitmaps are y down from the pen; local units are y up.
      const float x0 = left + ch.x + glyph->offset.x * unitsPerPixel;
      const float y1 = baseline - glyph->offset.y * unitsPerPixel;
      const float x1 = x0 + glyph->size.x * unitsPerPixel;
      const float y0 = y1 - glyph->size.y * unitsPerPixel;
      const Rect& uv = glyph->uv;
      list.AddQuad(MakeVertex(g, {x0, y0}, {uv.x, uv.yMax()}, colour), MakeVertex(g, {x0, y1}, {uv.x, uv.y}, colour),
                   MakeVertex(g, {x1, y1}, {uv.xMax(), uv.y}, colour),
                   MakeVertex(g, {x1, y0}, {uv.xMax(), uv.yMax()}, colour), font.atlas());
    }
  }
}

void Text::Populate(UiDrawList& list, const WidgetGeometry& g) {
  const Colour c = drawColour();
  if (c.a <= 0 || text.empty()) return;
  const TextLayout layout = LayoutForWidth(g.size.x);
  if (shadow) {
    Colour sc = shadowColour;
    // The shadow fades with the text: 0.6 at half opacity becomes 0.3.
    sc.a *= c.a;
    DrawTextLayout(list, g, shadowOffset, g.size, layout, font(), alignment, sc);
  }
  DrawTextLayout(list, g, {0, 0}, g.size, layout, font(), alignment, c);
}

}  // namespace sky
