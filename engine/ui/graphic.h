// The base of everything the interface draws on a widget (images, texts): a colour, a
// tint set by the button or slider that owns it, an alpha fade over time, and whether it
// catches pointer presses. Drawing happens in Populate, called by the UI system in
// draw order with the widget's placement on screen. Main thread only.
#pragma once

#include "engine/math/colour.h"
#include "engine/scene/component.h"
#include "engine/ui/affine2.h"
#include "engine/ui/draw_list.h"

namespace sky {

class RectTransform;

// Where a widget sits: its local rectangle (origin at its bottom-left corner, y up, canvas
// units, `size` wide and high) and the map from it to the screen (units, y down).
struct WidgetGeometry {
  Affine2 toScreen;
  Vec2 size;
};

class Graphic : public Component {
 public:
  Colour colour = Colour::white();
  // Presses on this graphic reach its widget (and the widgets above it).
  bool raycastTarget = true;

  // Fades the drawn alpha (a multiplier on top of the colour) from its current value to
  // `alpha` over `duration` seconds of game time (real time with `ignoreTimeScale`);
  // a duration <= 0 sets it at once.
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = false);
  // The fade multiplier now, 0..1.
  float fadeAlpha() const;

  // Set by the selectable driving this graphic (pressed, hovered, disabled looks).
  void setTint(Colour tint) { tint_ = tint; }
  Colour tint() const { return tint_; }
  // Colour x tint x fade: what is drawn.
  Colour drawColour() const;

  RectTransform* rectTransform() const;

  // Adds this graphic's triangles to the list.
  virtual void Populate(UiDrawList& list, const WidgetGeometry& geometry) = 0;

 private:
  Colour tint_ = Colour::white();
  float fadeFrom_ = 1, fadeTo_ = 1;
  double fadeStart_ = 0;
  float fadeDuration_ = 0;
  bool fadeRealTime_ = false;
};

// A vertex at local point `p` of a widget, with texture coordinates and colour.
UiVertex MakeVertex(const WidgetGeometry& g, Vec2 p, Vec2 uv, Colour c);

}  // namespace sky
