// Sprites drawn by code for widgets that need a shape rather than a picture: a smooth disc
// and a ring (round on-screen buttons, sticks, markers). White, so an Image's colour tints
// them. Made once and shared. Main thread only.
#pragma once

#include "engine/ui/sprite.h"

namespace sky::ui {

// A filled disc with a soft one-pixel edge.
const SpritePtr& CircleSprite();
// A ring whose band is `thickness` of the radius (0..1), from a small set of cached ones.
SpritePtr RingSprite(float thickness = 0.12f);

}  // namespace sky::ui
