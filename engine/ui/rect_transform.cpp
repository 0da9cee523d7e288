/*
 * Resolves widget placements by climbing the Transform parents to a root or a canvas, then
 * composing one affine map per level on the way back down. The size, corner and hit queries all
 * repeat that climb; nothing is cached, so each answer reflects the current anchors, scales and
 * rotations. Screen points enter a widget's local units through the inverse of the same map.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_screen.h"

namespace sky {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

struct Placement {
  Affine2 toScreen;
  Vec2 size;
};

// The map of a canvas (or of a root object outside any canvas): canvas units, y up,
// to screen units, y down.
Placement RootPlacement(const GameObject& object) {
  const float h = static_cast<float>(UiScreen::height());
  if (const Canvas* c = object.GetComponent<Canvas>()) return {c->canvasToScreen(), c->size()};
  // Without a canvas the screen itself is the rectangle: local y = 0 lands at screen y = h, and
  // local y = h at 0.
  return {{{1, 0}, {0, -1}, {0, h}}, {static_cast<float>(UiScreen::width()), h}};
}

Placement ScreenPlacement(const GameObject& object) {
  const Transform* parent = object.transform().parent();
  // A canvas ends the climb even when it has a parent, so the rectangles above a nested canvas are
  // not consulted here.
  if (!parent || object.GetComponent<Canvas>()) return RootPlacement(object);
  const Placement up = ScreenPlacement(parent->gameObject());
  const RectPlacement here = PlaceInParent(object, up.size);
  return {up.toScreen * here.toParent, here.size};
}

}  // namespace

RectPlacement PlaceInParent(const GameObject& object, Vec2 parentSize) {
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) return {Affine2{}, parentSize};
  const Vec2 amin = Mul(parentSize, rt->anchorMin), amax = Mul(parentSize, rt->anchorMax);
  // In a parent 800 wide, anchors 0 to 1 with a delta of -20 give 780; equal anchors span nothing,
  // so the delta is then the whole size.
  Vec2 size = (amax - amin) + rt->sizeDelta;
  size = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
  // The pivot is taken as a fraction of the anchor span: parent width 800, anchors 0.25 to 0.75,
  // pivot 0.5 and offset 10 give 200 + 200 + 10 = 410.
  const Vec2 pivotPos = amin + Mul(amax - amin, rt->pivot) + rt->anchoredPosition;
  // The object's own scale and its rotation about the pivot, seen flat on the screen.
  const Transform& tr = object.transform();
  const Vec3 scale = tr.localScale();
  const Vec3 ex = tr.localRotation() * Vec3{scale.x, 0, 0};
  const Vec3 ey = tr.localRotation() * Vec3{0, scale.y, 0};
  const Affine2 rs{{ex.x, ex.y}, {ey.x, ey.y}, {0, 0}};
  // Applied right to left: the pivot moves to the origin, scale and rotation act around it, then
  // it moves to its place in the parent.
  return {Affine2::Translation(pivotPos) * rs * Affine2::Translation(-Mul(size, rt->pivot)), size};
}

void RectTransform::Anchor(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = anchorAndPivot;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {0, 0};
  sizeDelta = {-2 * inset, -2 * inset};
}

Vec2 RectTransform::size() const { return ScreenPlacement(gameObject()).size; }

Affine2 RectTransform::localToScreen() const { return ScreenPlacement(gameObject()).toScreen; }

std::array<Vec2, 4> RectTransform::screenCorners() const {
  const Placement p = ScreenPlacement(gameObject());
  return {p.toScreen.Apply({0, 0}), p.toScreen.Apply({0, p.size.y}), p.toScreen.Apply(p.size),
          p.toScreen.Apply({p.size.x, 0})};
}

Rect RectTransform::screenRect() const {
  const auto c = screenCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& v : c) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
  return ScreenPlacement(gameObject()).toScreen.inverse().Apply(screenPoint);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  const Placement p = ScreenPlacement(gameObject());
  const Vec2 local = p.toScreen.inverse().Apply(screenPoint);
  // All four edges count as inside, unlike Rect::Contains, which leaves out the high ones.
  return local.x >= 0 && local.y >= 0 && local.x <= p.size.x && local.y <= p.size.y;
}

void RectTransform::SetPivotScreenPosition(Vec2 screenPointYUp) {
  const Vec2 target{screenPointYUp.x, static_cast<float>(UiScreen::height()) - screenPointYUp.y};
  const Transform* parent = gameObject().transform().parent();
  if (!parent) return;
  const Placement up = ScreenPlacement(parent->gameObject());
  const RectPlacement here = PlaceInParent(gameObject(), up.size);
  // Where the pivot is now and where it should be, in the parent's rectangle.
  const Vec2 now = here.toParent.Apply(Mul(here.size, pivot));
  const Vec2 wanted = up.toScreen.inverse().Apply(target);
  // PlaceInParent adds the offset unscaled in the parent's units, so adding the difference there
  // puts the pivot exactly on the target.
  anchoredPosition += wanted - now;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

}  // namespace sky
