// A text widget: UTF-8 text in DejaVu Sans (or Bold) at a size in canvas units, in a
// colour, aligned nine ways inside the widget's rectangle, breaking lines at "\n" and,
// when wrapping, at spaces to fit the width. Lines that do not fit the height still draw
// (overflow). Measuring works headless. Main thread only.
#pragma once

#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace sky {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
 public:
  // Texts let presses through to what lies below (a button's label to its button's face);
  // set raycastTarget for a text that should catch them itself.
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 14;              // em size, canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float lineSpacing = 1;            // multiple of the font's line height
  // A drop shadow under the glyphs (readable labels over the game view).
  bool shadow = false;
  Colour shadowColour{0, 0, 0, 0.6f};
  Vec2 shadowOffset{1.5f, -1.5f};   // canvas units, y up

  Font& font() const { return Font::Get(fontStyle); }
  // The layout inside the current rectangle's width (no limit when not wrapping).
  TextLayout Layout() const;
  // The layout for a given width (<= 0: no limit).
  TextLayout LayoutForWidth(float width) const;
  // Size the text needs with no wrapping, canvas units.
  float preferredWidth() const;
  float preferredHeight() const;

  void Populate(UiDrawList& list, const WidgetGeometry& geometry) override;
};

// Draws laid-out text inside a local rectangle of `g` (origin `at`, `size`, y up) with an
// alignment; shared by Text and the immediate overlay's labels.
void DrawTextLayout(UiDrawList& list, const WidgetGeometry& g, Vec2 at, Vec2 size, const TextLayout& layout,
                    Font& font, TextAnchor alignment, Colour colour);

}  // namespace sky
