/*
 * Flattens the canvases' object trees into one back-to-front sequence of visits. ForEachWidget
 * takes the sorted canvases and starts Walk at each root with the canvas's own transform and size;
 * Walk then derives each child's geometry from its parent's on the way down.
 */
#include "engine/ui/widget_tree.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace sky {

namespace {

using Visit = std::function<void(GameObject&, const WidgetGeometry&, Canvas&)>;

void Walk(GameObject& object, const WidgetGeometry& geometry, Canvas& canvas, const Visit& visit) {
  visit(object, geometry, canvas);
  // A copy: a visit may add or reorder children.
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) {
    GameObject& c = child->gameObject();
    // A nested canvas is skipped with its subtree because CanvasesInDrawOrder lists it separately
    // when running; descending here would visit it twice.
    if (!c.activeInHierarchy() || c.destroyed() || c.GetComponent<Canvas>()) continue;
    const RectPlacement p = PlaceInParent(c, geometry.size);
    // Right to left: the child's space to its parent's, then the parent's to the screen.
    Walk(c, {geometry.toScreen * p.toParent, p.size}, canvas, visit);
  }
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder() {
  std::vector<Canvas*> canvases;
  for (Canvas* c : Canvas::All())
    if (c->isActiveAndEnabled()) canvases.push_back(c);
  // Stable, so canvases that tie keep their order from Canvas::All().
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    const bool aCam = a->renderMode == CanvasRenderMode::ScreenSpaceCamera;
    const bool bCam = b->renderMode == CanvasRenderMode::ScreenSpaceCamera;
    if (aCam != bCam) return aCam;  // camera canvases beneath the overlays
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

void ForEachWidget(const Visit& visit) {
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    GameObject& root = canvas->gameObject();
    Walk(root, {canvas->canvasToScreen(), canvas->size()}, *canvas, visit);
  }
}

}  // namespace sky
