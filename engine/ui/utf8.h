// UTF-8 helpers for texts and typed input. Broken sequences decode as U+FFFD, never fail.
#pragma once

#include <string>
#include <string_view>

namespace sky::utf8 {

std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t codepoint);
// Number of code points.
size_t Length(std::string_view text);
// Removes the last code point (nothing on an empty string).
void PopBack(std::string& text);
// The first `count` code points.
std::string Truncate(std::string_view text, size_t count);

}  // namespace sky::utf8
