// The sea (ocean-surface package): one shared instance that floating bodies sample for the
// water height and the sideways wave offset at a world position, with wind and
// choppiness settings. Waves come from OceanWaveSet; a height grid over one tile, refreshed
// every frame, answers the fast queries. Put an OceanSurface beside it to draw it.
// Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/math/vec.h"
#include "engine/ocean/ocean_waves.h"
#include "engine/scene/component.h"

namespace sky {

class Ocean : public Component {
 public:
  // The sea of the scene: the newest one created, null when none.
  static Ocean* instance() { return instance_; }

  float seaLevel = 0.0f;        // world height of calm water, metres
  float choppy_scale = 1.0f;    // sideways wave motion; 0 makes the waves purely vertical
  float pWindx = 6.0f;          // wind along world x, metres per second
  float pWindy = 3.0f;          // wind along world z, metres per second
  // Element 0 is 1 once heights may be sampled (after the first wave refresh), else 0.
  std::array<int, 1> canCheckBuoyancyNow{0};
  float tileSize = 160.0f;      // metres; the waves repeat over a square this size
  int gridCells = 48;           // cells a side of the fast-query grid over one tile

  // Water height at world (x, z), metres: exact, and bilinear from the grid.
  float GetWaterHeight(float x, float z);
  float GetWaterHeightFast(float x, float z);
  // How far the waves carry the water sideways along world x at (x, z), metres,
  // choppiness applied: exact, and from the grid.
  float GetWaveOffset(float x, float z);
  float GetWaveOffsetFast(float x, float z);
  // Height of the moving surface itself over world (x, z): the water that the sideways
  // motion has brought there, metres.
  float GetHeightWithWaves(float x, float z);
  // The sideways offset near the last point any query sampled: exact, and from the grid.
  float GetLastWaveOffset();
  float GetLastWaveOffsetFast();

  const OceanWaveSet& waves() const { return waves_; }
  // The fast grid: gridCells x gridCells samples over one tile (row by row along x), the
  // height above sea level and the sideways displacement (choppiness not applied) of the
  // surface point resting at each sample, at sampledTime().
  const std::vector<float>& gridHeights() const { return heights_; }
  const std::vector<Vec2>& gridDisplacements() const { return displacements_; }
  double sampledTime() const { return sampledTime_; }

  // Brings waves and grid up to the current game time (done every frame; call it after
  // changing the wind to see the change at once). Each grid point keeps the cosine and
  // sine of every wave's phase there, so a refresh takes one sine and cosine of time per
  // wave and a few multiply-adds per point: cos(a - b) = cos a cos b + sin a sin b.
  void Refresh();

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float SampleGrid(const std::vector<float>& values, float x, float z) const;
  float SampleGridOffset(float x, float z) const;
  void Remember(float x, float z) { lastX_ = x, lastZ_ = z; }

  static inline Ocean* instance_ = nullptr;
  OceanWaveSet waves_;
  std::vector<float> heights_;
  std::vector<Vec2> displacements_;
  // Per grid point, per wave (point-major): the cosine and sine of the wave's phase in
  // space (wavenumber x distance along its direction + its phase).
  std::vector<float> spaceCos_, spaceSin_;
  std::vector<float> timeCos_, timeSin_;  // per wave, amplitude folded in (kept to spare allocations)
  double sampledTime_ = -1.0;
  float builtWindX_ = 0, builtWindZ_ = 0, builtTile_ = 0;
  int builtCells_ = 0;
  float lastX_ = 0, lastZ_ = 0;
};

}  // namespace sky
