// The sea's wave model: a few directional trochoidal waves that repeat over a square tile,
// so a tile of surface can be laid side by side without seams. Heights and sideways
// displacements are evaluated exactly at any point and time. Plain maths, any thread.
#pragma once

#include <vector>

#include "engine/math/vec.h"

namespace sky {

struct OceanWave {
  Vec2 direction;       // unit, the way the crests travel (x, z)
  float wavenumber;     // radians per metre (2 pi / wavelength)
  float amplitude;      // metres, crest above mean level
  float angularSpeed;   // radians per second
  float phase;          // radians
};

class OceanWaveSet {
 public:
  // Waves for a wind of (windX, windZ) metres per second over tiles `tileSize` metres a
  // side: the longest run with the wind, shorter ones fan out around it, stronger wind
  // gives higher waves. Every wave repeats a whole number of times across a tile.
  void Build(float windX, float windZ, float tileSize);

  // Height above mean level of the surface point that rests at (x, z), metres.
  float Height(float x, float z, double time) const;
  // How far the surface point resting at (x, z) is carried sideways (x, z) by the waves,
  // metres at a choppiness of 1.
  Vec2 Displacement(float x, float z, double time) const;

  const std::vector<OceanWave>& waves() const { return waves_; }
  float tileSize() const { return tileSize_; }

 private:
  std::vector<OceanWave> waves_;
  float tileSize_ = 160.0f;
};

}  // namespace sky
