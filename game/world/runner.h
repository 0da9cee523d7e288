// The endless-corridor runner: holding the primary pointer button speeds it up (up to 1 m
// a frame), letting go slows it; the camera's field of view and the engine sound follow
// the speed, and corridor tiles from the PoolManager are laid 50 m apart, never the same
// template twice in a row, keeping at least 100 m of corridor ahead. Main thread only.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"

namespace sky::game {

class Runner : public Component {
 public:
  static constexpr float kTileLength = 50.0f;  // m
  static constexpr float kAhead = 100.0f;      // m of corridor kept ahead

  float speed = 0;         // m a frame, 0..1
  float acceleration = 0;  // the last rate of change of speed
  std::vector<const Template*> Tiles;  // corridor tiles (two or more for variety)
  float zPos = 0;          // z of the next tile
  int starTiles = 2;       // tiles laid at the start
  int prevRand = 0;        // key of the last tile laid
  int num = 0;             // key of the tile being laid
  Ref<Camera> cam;         // the camera of the object tagged "MainCamera"
  Ref<AudioSource> sound;  // its own engine sound

  void Start() override;
  void Update() override;
  void LayTile();
};

}  // namespace sky::game
