// The placement of a widget inside its parent's rectangle, as interface layouts are
// written: anchors (fractions of the parent, (0, 0) bottom left, (1, 1) top right), a
// pivot (fraction of the widget itself), the pivot's offset from the anchors and the size
// beyond the anchors' span, all in canvas units (y up). The object's own Transform adds
// its local scale and its rotation about the pivot (a tachometer needle). Widgets without a
// RectTransform fill their parent. Main thread only.
#pragma once

#include <array>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/ui/affine2.h"
#include "engine/ui/rect.h"

namespace sky {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};       // fraction of the parent's rectangle
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};           // fraction of this rectangle
  Vec2 anchoredPosition{0, 0};      // pivot offset from the anchor point, canvas units, y up
  Vec2 sizeDelta{100, 100};         // size beyond the anchors' span, canvas units

  // Anchors at one point of the parent, with a fixed size.
  void Anchor(Vec2 anchorAndPivot, Vec2 position, Vec2 size);
  // Fills the parent, inset by `inset` on every side.
  void Stretch(float inset = 0);

  // This rectangle's size in canvas units (depends on the parent's size).
  Vec2 size() const;
  // The map from the local rectangle (origin bottom-left corner, y up, canvas units) to the
  // screen (units, y down from the top left).
  Affine2 localToScreen() const;
  // Corners on screen: bottom left, top left, top right, bottom right of the widget.
  std::array<Vec2, 4> screenCorners() const;
  // The smallest screen rectangle (y down) holding the corners.
  Rect screenRect() const;
  // Whether a screen point (y down) falls inside the widget.
  bool ContainsScreenPoint(Vec2 screenPoint) const;
  // A screen point (y down) in local rectangle units (origin bottom-left, y up).
  Vec2 ScreenToLocal(Vec2 screenPoint) const;
  // Moves the widget so that its pivot lands on a screen point given y up from the bottom
  // left (as pointer and touch positions are), keeping its anchors.
  void SetPivotScreenPosition(Vec2 screenPointYUp);

  // The canvas this widget draws on (the nearest one above), or null.
  Canvas* canvas() const;
};

// Placement of one object's rectangle inside its parent's: the map from its local
// rectangle to the parent's local rectangle, and its size.
struct RectPlacement {
  Affine2 toParent;
  Vec2 size;
};
RectPlacement PlaceInParent(const GameObject& object, Vec2 parentSize);

}  // namespace sky
