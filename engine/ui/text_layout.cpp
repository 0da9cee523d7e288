#include "engine/ui/text_layout.h"

#include "engine/ui/utf8.h"

namespace sky {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Lays out one paragraph (no "\n" inside) into `out`, appending lines.
void LayOutParagraph(const Font& font, const std::u32string& text, size_t begin, size_t end, float size,
                     float maxWidth, TextLayout& out) {
  TextLine line;
  line.first = out.chars.size();
  float pen = 0;
  size_t lastBreak = SIZE_MAX;  // index into out.chars of the space we may break at
  auto finish = [&](size_t lineEnd) {
    line.count = lineEnd - line.first;
    // Width without trailing spaces.
    float w = 0;
    for (size_t i = line.first; i < lineEnd; ++i)
      if (!IsSpace(out.chars[i].codepoint)) w = out.chars[i].x + font.Advance(out.chars[i].codepoint, size);
    line.width = w;
    out.lines.push_back(line);
  };
  for (size_t i = begin; i < end; ++i) {
    const char32_t c = text[i] == U'\t' ? U' ' : text[i];
    const float advance = font.Advance(c, size);
    const bool wraps = maxWidth > 0 && !IsSpace(c) && pen + advance > maxWidth + 1e-3f && out.chars.size() > line.first;
    if (wraps) {
      if (lastBreak != SIZE_MAX && lastBreak >= line.first) {
        // Break after the last space: move the word that overflowed onto a new line.
        const size_t wordStart = lastBreak + 1;
        finish(wordStart);
        line = TextLine{};
        line.first = wordStart;
        const float shift = wordStart < out.chars.size() ? out.chars[wordStart].x : pen;
        for (size_t k = wordStart; k < out.chars.size(); ++k) out.chars[k].x -= shift;
        pen -= shift;
      } else {
        // One word wider than the line: break between characters.
        finish(out.chars.size());
        line = TextLine{};
        line.first = out.chars.size();
        pen = 0;
      }
      lastBreak = SIZE_MAX;
    }
    if (IsSpace(c)) lastBreak = out.chars.size();
    out.chars.push_back({c, pen});
    pen += advance;
  }
  finish(out.chars.size());
}

}  // namespace

TextLayout LayOutText(const Font& font, std::string_view text, float fontSize, float maxWidth, float lineSpacing) {
  TextLayout out;
  out.fontSize = fontSize;
  if (!font.loaded() || fontSize <= 0 || text.empty()) return out;
  const std::u32string cps = utf8::Decode(text);
  size_t start = 0;
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == U'\n') {
      size_t end = i;
      if (end > start && cps[end - 1] == U'\r') --end;  // "\r\n" line ends
      LayOutParagraph(font, cps, start, end, fontSize, maxWidth, out);
      start = i + 1;
    }
  }
  const float lineHeight = font.lineHeight(fontSize) * lineSpacing;
  for (size_t i = 0; i < out.lines.size(); ++i) {
    out.lines[i].baseline = font.ascent(fontSize) + lineHeight * static_cast<float>(i);
    if (out.lines[i].width > out.width) out.width = out.lines[i].width;
  }
  out.height = lineHeight * static_cast<float>(out.lines.size());
  return out;
}

}  // namespace sky
