// Walking the widgets of every running canvas in draw order (canvases by render mode and
// sorting order, then each tree depth first in child order), with each widget's placement
// on screen. A canvas below another canvas is a tree of its own. Used by the UI system for
// drawing, hit tests and finding widgets by name. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace sky {

// Running canvases, bottom first.
std::vector<Canvas*> CanvasesInDrawOrder();

// Calls `visit` for every active object of every running canvas (the canvas objects
// included), parents before children, bottom first.
void ForEachWidget(const std::function<void(GameObject& object, const WidgetGeometry& geometry, Canvas& canvas)>& visit);

}  // namespace sky
