// Draws the sea of the Ocean on the same object (or the shared one): square tiles of a
// wave mesh rebuilt from the ocean's grid every frame where a camera sees it (unseen
// levels are refreshed in turn, one a frame), laid side by side over an area
// (the waves repeat per tile, so the tiles meet without seams). Each tile is laid as
// quarter pieces whose mesh follows the camera: the full grid near it, every second
// sample beyond fineDistance, every few beyond midDistance, a handful of cells beyond
// farDistance (the renderer's level of detail). A flat underlay a little below the troughs fills any crack where levels meet
// and carries the sea on to the horizon. Without a render system nothing is made.
// Main thread only.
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
  float fineDistance = 150.0f;   // metres from the camera to a piece's centre: full grid within
  float midDistance = 400.0f;    // every second sample within, the coarse grid beyond
  float farDistance = 700.0f;    // and a few cells a piece beyond this
  float horizon = 2500.0f;       // metres the underlay reaches past the tiled area
  Colour deepColour{0.10f, 0.30f, 0.40f};   // troughs
  Colour crestColour{0.42f, 0.62f, 0.70f};  // crests

  // Makes the tiles (done at start if not called before); safe to call again.
  void Build();
  // Pieces laid (each a quarter of a wave tile when the grid divides evenly).
  int tileCount() const { return static_cast<int>(tiles_.size()); }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Ocean* ocean() const;
  void MakeMeshes(const Ocean& sea, MeshLibrary& meshes);
  void UpdateMeshes();

  // One place within a tile, with its mesh at each level (nearest first).
  static constexpr int kLevels = 4;
  struct Piece {
    int i0 = 0, k0 = 0;  // first grid point
    int cells = 0;       // grid cells a side
    int strides[kLevels] = {1, 1, 1, 1};
    MeshHandle levels[kLevels];
  };

  bool built_ = false;
  double meshTime_ = -1.0;
  unsigned turn_ = 0;  // which mesh the unseen ones' round of refreshes is at
  int levelCount_ = 0;
  int split_ = 1;  // pieces a side of one wave tile
  std::vector<Piece> pieces_;
  MeshHandle underlayMesh_;
  std::vector<Ref<GameObject>> tiles_;
};

}  // namespace sky
