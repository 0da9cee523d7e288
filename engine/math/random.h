// The one seedable random source of the game (`--seed`). Its sequence depends only on the
// seed, so runs repeat. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sky {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Uniform in [0, 1] (both ends possible).
  static float Value();
  // Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Uniform int in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  static Vec3 InsideUnitSphere();
  static Vec2 InsideUnitCircle();
  static Quat Rotation();

 private:
  static uint64_t Next();
};

}  // namespace sky
