// The interface's fonts: DejaVu Sans and DejaVu Sans Bold (fonts-dejavu-core), read with
// stb_truetype. Metrics work without any GL (measuring and layout are headless); glyphs
// are rasterised on demand into one atlas texture per font, which the drawer uploads.
// A missing or broken font file is logged once; the font then measures and draws nothing.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/vec.h"
#include "engine/ui/rect.h"
#include "engine/ui/texture.h"

namespace sky {

enum class FontStyle { Normal, Bold };

class Font {
 public:
  // A rasterised glyph in the atlas.
  struct Glyph {
    Rect uv;          // atlas texture coordinates, v down
    Vec2 offset;      // top-left corner of the bitmap from the pen on the baseline, pixels, y down
    Vec2 size;        // bitmap size, pixels (zero for blanks)
    int pixelSize = 0;  // the em size it was rasterised at
  };

  // The font of that style, loaded on first use.
  static Font& Get(FontStyle style);
  // Points a style at another file (tests, other platforms); the next Get loads it.
  static void SetFile(FontStyle style, std::string path);
  static const std::string& File(FontStyle style);

  explicit Font(std::string path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool loaded() const { return info_ != nullptr; }
  const std::string& path() const { return path_; }

  // Metrics at an em size of `size` units; zero when not loaded.
  float ascent(float size) const;
  float descent(float size) const;  // positive, below the baseline
  float lineHeight(float size) const;
  float Advance(char32_t codepoint, float size) const;

  // The glyph rasterised at `pixelSize` (1..256), baking it into the atlas when new;
  // nullptr when the font is not loaded.
  const Glyph* GetGlyph(char32_t codepoint, int pixelSize);
  // The atlas the glyphs live in (white, coverage in alpha); null when not loaded.
  const TexturePtr& atlas() const { return atlas_; }
  // Bumps when the atlas was emptied to make room; glyph rectangles from before are stale.
  uint32_t atlasGeneration() const { return atlasGeneration_; }
  // How many times any font's atlas was emptied to make room.
  static uint32_t atlasResets();

 private:
  struct Info;
  int GlyphIndex(char32_t codepoint) const;
  bool Place(int w, int h, int& x, int& y);
  void ResetAtlas(int side);

  std::string path_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  float unitsPerEm_ = 1;
  int ascentUnits_ = 0, descentUnits_ = 0, lineGapUnits_ = 0;
  mutable std::unordered_map<char32_t, int> glyphIndex_;
  std::unordered_map<uint64_t, Glyph> glyphs_;  // (glyph index, pixel size)
  TexturePtr atlas_;
  int atlasSide_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  uint32_t atlasGeneration_ = 0;
};

}  // namespace sky
