/*
 * Holds RGBA pixels in memory, four bytes each, under an id fixed at construction and a version
 * that rises with each replacement of the pixels. Every route to a texture ends in SetPixels,
 * which swaps an invalid image for one magenta pixel, so the stored size and buffer always agree.
 */
#include "engine/ui/texture.h"

#include <string>

#include "engine/core/log.h"

namespace sky {

namespace {

uint64_t NextId() {
  // The counter is unsynchronised, so textures must be created on one thread.
  static uint64_t next = 1;
  return next++;
}

// Largest side we accept: beyond any GPU's texture limit anyway.
constexpr int kMaxSide = 16384;

bool Valid(int w, int h, const std::vector<uint8_t>& rgba) {
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide &&
         rgba.size() >= static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

// Adding 0.5 rounds to the nearest byte: 0.5 becomes 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

}  // namespace

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba) : id_(NextId()) {
  SetPixels(width, height, std::move(rgba));
}

void Texture2D::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  if (!Valid(width, height, rgba)) {
    log::Error("texture: " + std::to_string(width) + " x " + std::to_string(height) + " with " +
               std::to_string(rgba.size()) + " bytes is not a valid RGBA image; using a magenta pixel");
    width = height = 1;
    rgba = {255, 0, 255, 255};
  }
  // Validation accepts surplus bytes; they are cut off here.
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++version_;
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  return std::make_shared<Texture2D>(width, height, std::move(rgba));
}

std::shared_ptr<Texture2D> Texture2D::Solid(int width, int height, Colour c) {
  // Checked before allocating, so a bad size yields one pixel of the requested colour instead of
  // magenta.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) width = height = 1;
  std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = ToByte(c.r);
    px[i + 1] = ToByte(c.g);
    px[i + 2] = ToByte(c.b);
    px[i + 3] = ToByte(c.a);
  }
  return FromPixels(width, height, std::move(px));
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
  // One shared instance: calling SetPixels on it would change every user of the white texture.
  static const std::shared_ptr<Texture2D> white = Solid(1, 1, Colour::white());
  return white;
}

}  // namespace sky
