// PNG files of rendered pixels (screenshots, test images).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sky {

// Writes RGBA8 pixels whose rows run from the bottom up (as GL reads them) as a PNG with
// the top row first. Alpha is written opaque. False, with a log line, on bad sizes or
// when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);

}  // namespace sky
