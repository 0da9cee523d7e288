/*
 * Answers water height and sideways offset queries for a sea made of summed waves. Refresh samples
 * the waves on a square grid over one repeating tile, keeping the space part of every phase and
 * working out only the time part anew. The exact getters evaluate the wave set at the point
 * itself; the fast ones interpolate the grid, and fall back to the exact ones when it was not
 * sampled at the current game time. Sea level and choppiness are applied at query time, so
 * changing them needs no refresh.
 */
#include "engine/ocean/ocean.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/time/time.h"

namespace sky {

namespace {
// Grid sizes are kept sane whatever the scene asks for.
int ClampCells(int cells) { return std::clamp(cells, 4, 256); }
}  // namespace

// Refreshes at once, so the grid can be sampled before the first Update.
void Ocean::OnCreate() {
  instance_ = this;
  Refresh();
}

// An older sea destroyed after a newer one was created must not clear the newer one's entry.
void Ocean::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void Ocean::Update() { Refresh(); }

void Ocean::Refresh() {
  // Written as a negation so that NaN is caught too.
  if (!(tileSize > 1.0f)) {
    log::Warning("ocean tile size must be above 1 m; using 160 m");
    tileSize = 160.0f;
  }
  // gridCells itself stays as set; builtCells_ holds the clamped count, and the samplers must use
  // that one.
  const int cells = ClampCells(gridCells);
  // The empty test covers the first refresh. A changed cell count alone keeps the waves and only
  // rebuilds the grid tables below.
  const bool rebuild = pWindx != builtWindX_ || pWindy != builtWindZ_ || tileSize != builtTile_ || waves_.waves().empty();
  if (rebuild) {
    waves_.Build(pWindx, pWindy, tileSize);
    builtWindX_ = pWindx;
    builtWindZ_ = pWindy;
    builtTile_ = tileSize;
  }
  const double now = Time::time();
  // A second call at the same game time, or one while time stands still, ends here.
  if (!rebuild && cells == builtCells_ && now == sampledTime_) return;
  const std::vector<OceanWave>& waves = waves_.waves();
  const size_t count = static_cast<size_t>(cells) * static_cast<size_t>(cells);
  const size_t waveCount = waves.size();
  if (rebuild || cells != builtCells_) {
    builtCells_ = cells;
    heights_.resize(count);
    displacements_.resize(count);
    // One entry per point and wave: 48 x 48 points with 32 waves would make 73,728 floats in each
    // table.
    spaceCos_.resize(count * waveCount);
    spaceSin_.resize(count * waveCount);
    const float step = tileSize / static_cast<float>(cells);
    for (int k = 0; k < cells; ++k)
      for (int i = 0; i < cells; ++i) {
        // The last sample lies one step short of the tile's far edge, where the waves repeat the
        // first one.
        const float x = static_cast<float>(i) * step, z = static_cast<float>(k) * step;
        const size_t at = (static_cast<size_t>(k) * static_cast<size_t>(cells) + static_cast<size_t>(i)) * waveCount;
        for (size_t w = 0; w < waveCount; ++w) {
          const OceanWave& wave = waves[w];
          const double space = wave.wavenumber * (wave.direction.x * x + wave.direction.y * z) + wave.phase;
          spaceCos_[at + w] = static_cast<float>(std::cos(space));
          spaceSin_[at + w] = static_cast<float>(std::sin(space));
        }
      }
  }
  // The time part of each wave's phase, with its amplitude folded in.
  timeCos_.resize(waveCount);
  timeSin_.resize(waveCount);
  for (size_t w = 0; w < waveCount; ++w) {
    // Worked out in double, so the phase stays accurate when game time has grown large.
    const double t = waves[w].angularSpeed * now;
    timeCos_[w] = waves[w].amplitude * static_cast<float>(std::cos(t));
    timeSin_[w] = waves[w].amplitude * static_cast<float>(std::sin(t));
  }
  const float* timeCos = timeCos_.data();
  const float* timeSin = timeSin_.data();
  for (size_t p = 0; p < count; ++p) {
    const float* c = &spaceCos_[p * waveCount];
    const float* s = &spaceSin_[p * waveCount];
    float h = 0, dx = 0, dz = 0;
    for (size_t w = 0; w < waveCount; ++w) {
      // theta = space - time: A cos(theta) is the height, -A sin(theta) along the wave the
      // sideways carry (OceanWaveSet's formulas).
      h += c[w] * timeCos[w] + s[w] * timeSin[w];
      // -sin(a - b) = cos a sin b - sin a cos b, with a the space part and b the time part; the
      // amplitude is already in timeCos and timeSin.
      const float carry = c[w] * timeSin[w] - s[w] * timeCos[w];
      dx += waves[w].direction.x * carry;
      dz += waves[w].direction.y * carry;
    }
    heights_[p] = h;
    displacements_[p] = {dx, dz};
  }
  // The fast getters compare this with the current time to decide whether the grid may be used.
  sampledTime_ = now;
  canCheckBuoyancyNow[0] = 1;
}

namespace {

// Bilinear sample of a grid of n x n cells repeating every `tileSize` metres; `at(z, x)`
// reads the value of one grid point.
template <typename At>
float SampleRepeatingGrid(int n, float tileSize, float x, float z, At at) {
  const float step = tileSize / static_cast<float>(n);
  const float gx = x / step, gz = z / step;
  // Floor, not truncation, keeps the fractions in 0..1 for negative positions. With 48 cells over
  // 160 m, x = -5 gives gx = -1.5, so fx = -2 and tx = 0.5, and the columns wrap to 46 and 47.
  const float fx = std::floor(gx), fz = std::floor(gz);
  const float tx = gx - fx, tz = gz - fz;
  auto wrap = [n](float v) {
    long long i = static_cast<long long>(v) % n;
    return static_cast<size_t>(i < 0 ? i + n : i);
  };
  // The right and lower neighbours wrap on their own, so the last cell blends into column or row 0
  // without a seam.
  const size_t x0 = wrap(fx), x1 = wrap(fx + 1), z0 = wrap(fz), z1 = wrap(fz + 1);
  const float a = at(z0, x0) + (at(z0, x1) - at(z0, x0)) * tx;
  const float b = at(z1, x0) + (at(z1, x1) - at(z1, x0)) * tx;
  return a + (b - a) * tz;
}

}  // namespace

float Ocean::SampleGrid(const std::vector<float>& values, float x, float z) const {
  // With no grid yet this reads as calm water.
  if (values.empty() || builtCells_ <= 0) return 0.0f;
  const size_t row = static_cast<size_t>(builtCells_);
  return SampleRepeatingGrid(builtCells_, tileSize, x, z, [&](size_t zi, size_t xi) { return values[zi * row + xi]; });
}

float Ocean::SampleGridOffset(float x, float z) const {
  if (displacements_.empty() || builtCells_ <= 0) return 0.0f;
  // The sideways offset is the x component of the displacement, sampled like the heights.
  const size_t row = static_cast<size_t>(builtCells_);
  return SampleRepeatingGrid(builtCells_, tileSize, x, z,
                             [&](size_t zi, size_t xi) { return displacements_[zi * row + xi].x; }) *
         choppy_scale;
}

float Ocean::GetWaterHeight(float x, float z) {
  Remember(x, z);
  return seaLevel + waves_.Height(x, z, Time::time());
}

float Ocean::GetWaterHeightFast(float x, float z) {
  Remember(x, z);
  // Happens to a caller that runs before this component's Update in a frame.
  if (sampledTime_ != Time::time()) return GetWaterHeight(x, z);  // the grid is not up to date yet
  return seaLevel + SampleGrid(heights_, x, z);
}

float Ocean::GetWaveOffset(float x, float z) {
  Remember(x, z);
  return waves_.Displacement(x, z, Time::time()).x * choppy_scale;
}

float Ocean::GetWaveOffsetFast(float x, float z) {
  Remember(x, z);
  if (sampledTime_ != Time::time()) return GetWaveOffset(x, z);
  return SampleGridOffset(x, z);
}

float Ocean::GetHeightWithWaves(float x, float z) {
  Remember(x, z);
  const double now = Time::time();
  // The water now over (x, z) rested about one displacement back.
  const Vec2 d = waves_.Displacement(x, z, now) * choppy_scale;
  return seaLevel + waves_.Height(x - d.x, z - d.y, now);
}

// Uses the remembered point but the present time, so the value moves on between queries. Before
// any query the point is (0, 0).
float Ocean::GetLastWaveOffset() { return waves_.Displacement(lastX_, lastZ_, Time::time()).x * choppy_scale; }

float Ocean::GetLastWaveOffsetFast() {
  if (sampledTime_ != Time::time()) return GetLastWaveOffset();
  return SampleGridOffset(lastX_, lastZ_);
}

}  // namespace sky
