/*
 * Turns a bottom-up RGBA picture into a top-down PNG and saves it. WritePng checks the size, flips
 * the rows into a copy and has stb encode that copy into memory through AppendBytes. Only then
 * does WriteFile open the path, so a failed encoding leaves a file already there untouched.
 */
#include "engine/render/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace sky {

namespace {

// Callback for stb: context is the byte vector whose address WritePng passed, and each piece goes
// at its end.
void AppendBytes(void* context, void* data, int size) {
  auto& out = *static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

// The whole file at once, every step checked: stb's own file writer reports success
// even when the disk is full.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
  // The reason is taken before fclose, which can change errno; the file is closed either way.
  if (!written) why = std::strerror(errno);
  const bool closed = std::fclose(f) == 0;
  if (written && !closed) why = std::strerror(errno);
  return written && closed;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // Negative sizes count as 0 here, since a cast to size_t would make them huge.
  size_t expected = static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0) * 4;
  if (width <= 0 || height <= 0 || rgba.size() < expected) {
    log::Error("screenshot '" + path + "': no pixels of " + std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  std::vector<uint8_t> flipped(expected);
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // With height 3, output row 0 reads source row 2 and output row 2 reads source row 0.
    const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    uint8_t* dst = flipped.data() + static_cast<size_t>(y) * row;
    for (size_t i = 0; i < row; i += 4) {
      dst[i] = src[i];
      dst[i + 1] = src[i + 1];
      dst[i + 2] = src[i + 2];
      dst[i + 3] = 255;
    }
  }
  std::vector<uint8_t> png;
  if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, flipped.data(), static_cast<int>(row))) {
    log::Error("screenshot '" + path + "' could not be encoded");
    return false;
  }
  std::string why;
  if (!WriteFile(path, png, why)) {
    log::Error("screenshot '" + path + "' could not be written: " + why);
    return false;
  }
  log::Info("screenshot written: " + path + " (" + std::to_string(width) + "x" + std::to_string(height) + ")");
  return true;
}

}  // namespace sky
