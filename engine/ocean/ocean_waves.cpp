#include "engine/ocean/ocean_waves.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace sky {

namespace {

constexpr float kGravity = 9.81f;

// One wave of the set: how many times it repeats across a tile, its share of the height
// and its angle off the wind, degrees.
struct WaveRecipe {
  int cycles;
  float share;
  float angle;
  float phase;
};
constexpr WaveRecipe kRecipes[] = {
    {3, 1.00f, 0.0f, 0.0f},
    {5, 0.55f, 28.0f, 1.7f},
    {7, 0.38f, -35.0f, 4.1f},
    {11, 0.22f, 14.0f, 2.6f},
    {17, 0.12f, -52.0f, 5.3f},
};

}  // namespace

void OceanWaveSet::Build(float windX, float windZ, float tileSize) {
  tileSize_ = tileSize > 1.0f ? tileSize : 1.0f;
  waves_.clear();
  const float speed = std::sqrt(windX * windX + windZ * windZ);
  const float heading = speed > 1e-3f ? std::atan2(windZ, windX) : 0.0f;
  // A calm sea still moves a little; at 10 m/s the longest wave stands 0.45 m high.
  const float height = 0.08f + 0.037f * std::min(speed, 25.0f);
  const float cell = 2.0f * kPi / tileSize_;
  for (const WaveRecipe& r : kRecipes) {
    const float a = heading + r.angle * kDeg2Rad;
    // Snap the wave vector to whole repeats across the tile on both axes.
    const float kx = std::round(std::cos(a) * r.cycles) * cell;
    const float kz = std::round(std::sin(a) * r.cycles) * cell;
    const float k = std::sqrt(kx * kx + kz * kz);
    if (k <= 0.0f) continue;
    OceanWave w;
    w.direction = {kx / k, kz / k};
    w.wavenumber = k;
    w.amplitude = height * r.share;
    w.angularSpeed = std::sqrt(kGravity * k);  // deep-water waves
    w.phase = r.phase;
    waves_.push_back(w);
  }
}

float OceanWaveSet::Height(float x, float z, double time) const {
  float h = 0.0f;
  for (const OceanWave& w : waves_) {
    const double theta = w.wavenumber * (w.direction.x * x + w.direction.y * z) - w.angularSpeed * time + w.phase;
    h += w.amplitude * static_cast<float>(std::cos(theta));
  }
  return h;
}

Vec2 OceanWaveSet::Displacement(float x, float z, double time) const {
  Vec2 d;
  for (const OceanWave& w : waves_) {
    const double theta = w.wavenumber * (w.direction.x * x + w.direction.y * z) - w.angularSpeed * time + w.phase;
    // Points gather under the crests: carried towards the crest ahead of them.
    const float s = -w.amplitude * static_cast<float>(std::sin(theta));
    d += w.direction * s;
  }
  return d;
}

}  // namespace sky
