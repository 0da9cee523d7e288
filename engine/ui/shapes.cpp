#include "engine/ui/shapes.h"

#include <cmath>
#include <map>
#include <vector>

#include "engine/math/mathf.h"

namespace sky::ui {

namespace {

constexpr int kSide = 128;  // pixels: smooth enough for buttons up to a few hundred units

// Coverage of a ring between `inner` and `outer` radii (pixels) at pixel (x, y).
TexturePtr MakeRing(float inner) {
  std::vector<uint8_t> px(static_cast<size_t>(kSide) * kSide * 4);
  const float c = kSide * 0.5f, outer = c - 1;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
      float a = Clamp01(outer - d + 0.5f);
      if (inner > 0) a *= Clamp01(d - inner + 0.5f);
      const size_t i = (static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4;
      px[i] = px[i + 1] = px[i + 2] = 255;
      px[i + 3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
  return Texture2D::FromPixels(kSide, kSide, std::move(px));
}

}  // namespace

const SpritePtr& CircleSprite() {
  static const SpritePtr circle = Sprite::FromTexture(MakeRing(0));
  return circle;
}

SpritePtr RingSprite(float thickness) {
  static std::map<int, SpritePtr> rings;
  const int key = static_cast<int>(std::lround(Clamp(thickness, 0.01f, 1.0f) * 100));
  SpritePtr& s = rings[key];
  if (!s) s = Sprite::FromTexture(MakeRing((kSide * 0.5f - 1) * (1 - key / 100.0f)));
  return s;
}

}  // namespace sky::ui
