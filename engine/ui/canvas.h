// A canvas: the root of a tree of widgets. Its rectangle is the screen, measured in canvas
// units: with "scale with screen size" a 1280 x 720 reference layout grows and shrinks with
// the window, blending the width and height ratios (0 width, 1 height, 0.5 between, on a
// log scale). Canvases draw by render mode (camera ones first, then overlays), then by
// sorting order, lowest first; the immediate overlay goes above them all. Children draw
// in child order, later ones on top. Main thread only.
#pragma once

#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/affine2.h"

namespace sky {

enum class CanvasRenderMode {
  ScreenSpaceOverlay,
  // Drawn for a camera at `planeDistance` in front of it; drawn as an overlay beneath the
  // overlay canvases for now.
  ScreenSpaceCamera,
};

enum class CanvasScaleMode {
  ConstantPixelSize,   // one canvas unit is one screen unit times `scaleFactorOverride`
  ScaleWithScreenSize, // the reference resolution scaled to the screen
};

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<GameObject> worldCamera;       // the camera object of a camera canvas
  float planeDistance = 1;           // metres in front of the camera
  int sortingOrder = 0;              // higher draws on top
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1280, 720};  // canvas units the layout was made for
  float matchWidthOrHeight = 0.5f;      // 0 follow the width, 1 the height
  float scaleFactorOverride = 1;        // constant-pixel-size scale

  // Screen units per canvas unit for the current screen.
  float scaleFactor() const;
  // The canvas rectangle's size in canvas units.
  Vec2 size() const;
  // The map from canvas units (y up from the bottom left) to screen units (y down).
  Affine2 canvasToScreen() const;

  // Running canvases, in the order they were enabled.
  static const std::vector<Canvas*>& All();

  ~Canvas() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sky
