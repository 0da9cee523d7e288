/*
 * Converts bytes to padded Base64 text and back. Encode packs three bytes into 24 bits and writes
 * them as four 6-bit characters, while Decode collects 6 bits per character and takes out a byte
 * whenever 8 are ready. Decode is strict: a length that is not a multiple of four, or a foreign
 * character such as a space or line break, gives nullopt. Empty input gives an empty result both
 * ways.
 */
#include "game/base/base64.h"

namespace sky::game::base64 {

namespace {

// The order must match ValueOf, which computes the same positions by range.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of one alphabet character, or -1.
int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Encode(const std::vector<uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  // One byte fills two characters, the second padded with zero bits: 77 gives 19 and 16, so
  // "TQ==".
  if (rest == 1) {
    uint32_t v = uint32_t(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // At most two trailing "="; any other "=" fails as a character outside the alphabet.
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;

  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  const size_t dataChars = text.size() - padding;
  uint32_t buffer = 0;
  int bits = 0;
  for (size_t i = 0; i < dataChars; ++i) {
    int v = ValueOf(text[i]);
    if (v < 0) return std::nullopt;  // includes a "=" before the end
    // Old bits are never cleared; they shift out at the top, and the 0xFF mask below hides the
    // rest.
    buffer = (buffer << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

}  // namespace sky::game::base64
