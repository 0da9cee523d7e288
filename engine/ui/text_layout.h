// Breaking a text into lines and placing its characters, without drawing anything:
// "\n" starts a new line; with a width limit, lines break at spaces, and a word longer than
// the limit breaks between characters. Coordinates are text units (the font size's unit),
// x from the left of the line, y down from the top of the block.
#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/font.h"

namespace sky {

struct LaidOutChar {
  char32_t codepoint = 0;
  float x = 0;  // pen position on the line, from the line's left edge
};

struct TextLine {
  size_t first = 0, count = 0;  // range of chars()
  float width = 0;              // without trailing spaces
  float baseline = 0;           // y of the baseline, down from the block's top
};

struct TextLayout {
  std::vector<LaidOutChar> chars;
  std::vector<TextLine> lines;
  float width = 0;   // the widest line
  float height = 0;  // lines x line height (times spacing)
  float fontSize = 0;
};

// Lays out UTF-8 `text` at `fontSize` units; `maxWidth` <= 0 means no wrapping.
// An unloaded font gives an empty layout.
TextLayout LayOutText(const Font& font, std::string_view text, float fontSize, float maxWidth, float lineSpacing = 1);

}  // namespace sky
