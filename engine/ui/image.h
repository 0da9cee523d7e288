// An image widget: a sprite (or plain colour when it has none) stretched over the
// widget's rectangle, optionally keeping the sprite's aspect, or partly shown by a fill
// amount (horizontal, vertical or radial). Main thread only.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/image_fill.h"
#include "engine/ui/sprite.h"

namespace sky {

enum class ImageType { Simple, Filled };

class Image : public Graphic {
 public:
  SpritePtr sprite;          // null draws the colour alone
  SpritePtr overrideSprite;  // shown instead of `sprite` when set (a downloaded picture)
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;        // see FillMethod
  float fillAmount = 1;      // 0..1 of the image shown when filled
  bool fillClockwise = true;
  bool preserveAspect = false;  // fit the sprite inside the rectangle instead of stretching

  // The sprite drawn now (the override one when set).
  const SpritePtr& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

  void Populate(UiDrawList& list, const WidgetGeometry& geometry) override;
};

}  // namespace sky
