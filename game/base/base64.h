// Standard Base64 text (RFC 4648 alphabet, "=" padding, no line breaks) for the byte
// blocks the game keeps in the preference store. Pure functions, any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky::game::base64 {

std::string Encode(const std::vector<uint8_t>& bytes);

// The bytes of `text`, or nothing when it is not well-formed Base64: a length that is not
// a multiple of 4, a character outside the alphabet, or "=" anywhere but in the last two
// places. Unused bits of the last character are ignored.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);

}  // namespace sky::game::base64
