/*
 * Reads a TrueType file with stb_truetype, answers metrics by scaling font units, and bakes glyphs
 * on demand into a white atlas whose alpha holds their coverage. A glyph request goes from code
 * point to glyph index, then to a cache keyed by index and pixel size, and only on a miss to the
 * shelf packer and the rasteriser. When the atlas is emptied the glyph cache goes with it, so
 * glyph pointers and rectangles obtained earlier must not be used after the generation changes.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace sky {

// stbtt_fontinfo keeps a pointer into the font bytes, so data_ must stay unmoved and unchanged for
// as long as info_ exists.
struct Font::Info {
  stbtt_fontinfo font;
};

namespace {

constexpr int kFirstAtlasSide = 1024;
constexpr int kLargestAtlasSide = 2048;
constexpr int kPadding = 1;  // empty pixels around each glyph, so bilinear sampling never bleeds
constexpr int kMaxPixelSize = 256;

uint32_t gAtlasResets = 0;

struct Slot {
  std::string path;
  std::unique_ptr<Font> font;
};

Slot& SlotFor(FontStyle style) {
  static Slot normal{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr};
  static Slot bold{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", nullptr};
  return style == FontStyle::Bold ? bold : normal;
}

}  // namespace

Font& Font::Get(FontStyle style) {
  Slot& slot = SlotFor(style);
  if (!slot.font) slot.font = std::make_unique<Font>(slot.path);
  return *slot.font;
}

// Destroys the loaded font, which ends the references Get returned for this style.
void Font::SetFile(FontStyle style, std::string path) {
  Slot& slot = SlotFor(style);
  slot.path = std::move(path);
  slot.font.reset();
}

const std::string& Font::File(FontStyle style) { return SlotFor(style).path; }

uint32_t Font::atlasResets() { return gAtlasResets; }

Font::Font(std::string path) : path_(std::move(path)) {
  std::ifstream file(path_, std::ios::binary);
  if (file) data_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  auto info = std::make_unique<Info>();
  // Empty data gets -1 without calling stb, which would otherwise read from an empty buffer.
  const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (data_.empty() || offset < 0 || !stbtt_InitFont(&info->font, data_.data(), offset)) {
    log::Error("font " + path_ + (data_.empty() ? " cannot be read" : " is not a TrueType font") +
               ": texts in this style draw nothing (install fonts-dejavu-core)");
    data_.clear();
    return;
  }
  // Set only after stb accepted the file, because loaded() tests this pointer; the early return
  // above leaves it null and the metrics at 0.
  info_ = std::move(info);
  stbtt_GetFontVMetrics(&info_->font, &ascentUnits_, &descentUnits_, &lineGapUnits_);
  // Units per em: the scale that maps one em to one pixel, inverted.
  unitsPerEm_ = 1.0f / stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
  ResetAtlas(kFirstAtlasSide);
}

Font::~Font() = default;

float Font::ascent(float size) const { return loaded() ? ascentUnits_ * size / unitsPerEm_ : 0; }
// stb reports the descent as a negative number, hence the minus here and the subtraction in
// lineHeight. With ascent 1600, descent -400, no gap and 2000 units per em, size 20 gives 16, 4
// and a line height of 20.
float Font::descent(float size) const { return loaded() ? -descentUnits_ * size / unitsPerEm_ : 0; }
float Font::lineHeight(float size) const {
  return loaded() ? (ascentUnits_ - descentUnits_ + lineGapUnits_) * size / unitsPerEm_ : 0;
}

// Needs a loaded font, which Advance and GetGlyph check first. A code point the font lacks gives
// index 0, the missing-glyph shape, and that answer is cached too.
int Font::GlyphIndex(char32_t cp) const {
  auto it = glyphIndex_.find(cp);
  if (it != glyphIndex_.end()) return it->second;
  const int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp));
  glyphIndex_.emplace(cp, index);
  return index;
}

float Font::Advance(char32_t cp, float size) const {
  if (!loaded()) return 0;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, GlyphIndex(cp), &advance, &bearing);
  return advance * size / unitsPerEm_;
}

void Font::ResetAtlas(int side) {
  atlasSide_ = side;
  std::vector<uint8_t> px(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 0);
  // Colour stays white even where alpha is 0, so filtering at glyph edges blends only alpha and
  // does not darken the text.
  for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
  if (atlas_)
    atlas_->SetPixels(side, side, std::move(px));
  else
    atlas_ = Texture2D::FromPixels(side, side, std::move(px));
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  // The constructor's first call finds generation 0 and is not counted as a reset.
  if (atlasGeneration_ > 0) ++gAtlasResets;
  ++atlasGeneration_;
}

// Packs boxes left to right on shelves as tall as their tallest box. With side 1024 and shelfX_ at
// 1000, a box 30 wide would end at 1030, so it opens a new shelf below. False means no room is
// left or the box exceeds the atlas.
bool Font::Place(int w, int h, int& x, int& y) {
  if (w > atlasSide_ || h > atlasSide_) return false;
  if (shelfX_ + w > atlasSide_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > atlasSide_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

// The pointer stays valid while other glyphs are added, since unordered_map does not move its
// elements, but ResetAtlas clears them.
const Font::Glyph* Font::GetGlyph(char32_t cp, int pixelSize) {
  if (!loaded()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const int index = GlyphIndex(cp);
  // The clamp to 256 keeps the size within the low 16 bits, so keys cannot collide: index 36 at
  // size 20 gives 36 * 65536 + 20 = 2359316.
  const uint64_t key = (static_cast<uint64_t>(index) << 16) | static_cast<uint64_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

  const float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(pixelSize));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_->font, index, scale, scale, &x0, &y0, &x1, &y1);
  const int w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
  Glyph g;
  g.pixelSize = pixelSize;
  g.offset = {static_cast<float>(x0), static_cast<float>(y0)};
  // Blanks such as a space have an empty box; they take no atlas room but are still cached, with
  // size zero.
  if (w > 0 && h > 0) {
    int ax = 0, ay = 0;
    if (!Place(w + 2 * kPadding, h + 2 * kPadding, ax, ay)) {
      // Full: grow once, then start over; glyphs of this frame are baked again as needed.
      ResetAtlas(atlasSide_ < kLargestAtlasSide ? atlasSide_ * 2 : atlasSide_);
      if (!Place(w + 2 * kPadding, h + 2 * kPadding, ax, ay)) return nullptr;
    }
    std::vector<unsigned char> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_MakeGlyphBitmap(&info_->font, coverage.data(), w, h, w, scale, scale, index);
    auto& px = atlas_->mutablePixels();
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        // The final 3 selects the alpha byte of the RGBA pixel. For a box at 0, 0 in a 1024 atlas,
        // the first glyph pixel is at (1 * 1024 + 1) * 4 + 3 = 4103.
        const size_t dst = (static_cast<size_t>(ay + kPadding + row) * static_cast<size_t>(atlasSide_) +
                            static_cast<size_t>(ax + kPadding + col)) * 4 + 3;
        px[dst] = coverage[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)];
      }
    atlas_->MarkChanged();
    // Read after placing, because a reset may have doubled the side.
    const float side = static_cast<float>(atlasSide_);
    g.uv = {(ax + kPadding) / side, (ay + kPadding) / side, w / side, h / side};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
  }
  return &glyphs_.emplace(key, g).first->second;
}

}  // namespace sky
