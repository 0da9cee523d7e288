// Images the interface draws: RGBA8 pixels held on the CPU (made by code, baked by the
// font, or decoded from a download), uploaded by the UI drawer when it first needs them
// and again whenever they change. Shared by shared_ptr; the drawer drops its GPU copy once
// the last owner lets go. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/colour.h"

namespace sky {

class Texture2D {
 public:
  // A texture of `width` x `height` pixels from RGBA8 bytes, rows from the top down.
  // Bad sizes or a short buffer are logged and give a 1 x 1 magenta texture.
  static std::shared_ptr<Texture2D> FromPixels(int width, int height, std::vector<uint8_t> rgba);
  // A texture filled with one colour.
  static std::shared_ptr<Texture2D> Solid(int width, int height, Colour colour);
  // The 1 x 1 white texture untextured quads use.
  static const std::shared_ptr<Texture2D>& White();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Replaces every pixel (same rules as FromPixels); bumps the version.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // Writable pixels for code that edits in place; call MarkChanged afterwards.
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  void MarkChanged() { ++version_; }

  // Unique for the life of the process; the drawer keys its GPU copies by it.
  uint64_t id() const { return id_; }
  // Bumps whenever the pixels change.
  uint32_t version() const { return version_; }
  // Smooth (bilinear) sampling; off gives crisp pixels.
  bool smooth = true;

  Texture2D(int width, int height, std::vector<uint8_t> rgba);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t id_ = 0;
  uint32_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace sky
