// The immediate overlay: components call these from OnGUI to draw for this frame only
// (the crosshair, lock-on markers, help lines). Rectangles are screen units, y down from
// the top left. There is one overlay pass per frame; what was asked for is drawn above
// every canvas, in call order, and forgotten afterwards. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/colour.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/ui/texture.h"

namespace sky::gui {

struct LabelStyle {
  float fontSize = 14;  // screen units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = true;
  Colour colour = Colour::white();
};

// Draws a texture stretched over the rectangle, tinted by colour(). A null texture draws
// nothing.
void DrawTexture(const Rect& rect, const TexturePtr& texture);
// Draws text inside the rectangle.
void Label(const Rect& rect, std::string_view text);
void Label(const Rect& rect, std::string_view text, const LabelStyle& style);
// The tint for later calls this pass (starts white each frame).
Colour colour();
void setColour(Colour tint);

// The screen the overlay draws on, screen units.
int screenWidth();
int screenHeight();

// --- the UI system ---
// Appends this frame's requests to the list (DiscardOverlay forgets them).
void FlushOverlay(UiDrawList& list);
// Forgets the requests without drawing them.
void DiscardOverlay();
size_t pendingOverlayCount();

}  // namespace sky::gui
