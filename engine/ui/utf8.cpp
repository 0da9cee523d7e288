/*
 * Converts between UTF-8 bytes and code points, and shortens text on code point boundaries.
 * Decode, Length and Truncate share one strict decoder, Next, so they agree on where each code
 * point starts, even in broken input. PopBack instead walks back from the end without decoding.
 */
#include "engine/ui/utf8.h"

namespace sky::utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, moving `i` past it.
char32_t Next(std::string_view s, size_t& i) {
  // The lead byte is consumed before any check, so each call moves i forward and the callers'
  // loops end. i must be below s.size().
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra;
  char32_t cp;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    // The byte that does not fit is left for the next call: E2 41 gives U+FFFD, then 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  // Overlong forms, surrogates and values past the last plane are not text.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // C1 81, for example, decodes to 0x41, below the two-byte minimum of 0x80, so it is rejected.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

}  // namespace

std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) out.push_back(Next(text, i));
  return out;
}

void Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC takes this branch and becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

size_t Length(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size();) {
    Next(text, i);
    ++n;
  }
  return n;
}

void PopBack(std::string& text) {
  if (text.empty()) return;
  // Step back over continuation bytes to the lead byte, at most three of them.
  size_t i = text.size() - 1;
  for (int k = 0; k < 3 && i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k) --i;
  text.resize(i);
}

std::string Truncate(std::string_view text, size_t count) {
  size_t i = 0;
  for (size_t n = 0; n < count && i < text.size(); ++n) Next(text, i);
  return std::string(text.substr(0, i));
}

}  // namespace sky::utf8
