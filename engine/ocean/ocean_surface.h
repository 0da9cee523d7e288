// Draws the sea of the Ocean on the same object (or the shared one): square tiles of a
// wave mesh rebuilt from the ocean's grid every frame, laid side by side over an area
// (the waves repeat per tile, so the tiles meet without seams). Tiles inside the detail
// area use the full grid, the others every few samples; a flat underlay a little below
// the troughs fills any crack and carries the sea on to the horizon. Without a render
// system nothing is made. Main thread only.
#pragma once

#include <vector>

#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/render/resource_libraries.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky {

class Ocean;
class GameObject;

class OceanSurface : public Component {
 public:
  Vec2 areaMin{-480, -480};      // world x, z the tiles cover (whole tiles from areaMin)
  Vec2 areaMax{480, 0};
  Vec2 detailMin{-160, -160};    // tiles touching this world x, z area get the full grid
  Vec2 detailMax{160, 0};
  float horizon = 2500.0f;       // metres the underlay reaches past the tiled area
  Colour deepColour{0.10f, 0.30f, 0.40f};   // troughs
  Colour crestColour{0.42f, 0.62f, 0.70f};  // crests

  // Makes the tiles (done at start if not called before); safe to call again.
  void Build();
  int tileCount() const { return static_cast<int>(tiles_.size()); }
  int detailTileCount() const { return detailTiles_; }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Ocean* ocean() const;
  void UpdateMeshes();

  bool built_ = false;
  int detailTiles_ = 0;
  double meshTime_ = -1.0;
  MeshHandle fineMesh_, coarseMesh_, underlayMesh_;
  std::vector<Ref<GameObject>> tiles_;
};

}  // namespace sky
