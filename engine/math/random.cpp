#include "engine/math/random.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace sky {

namespace {
// splitmix64 state: small, fast and the same on every platform.
uint64_t g_state = 0x853c49e6748fea9bULL;
}  // namespace

void Random::Seed(uint64_t seed) { g_state = seed * 0x9E3779B97F4A7C15ULL + 0x853c49e6748fea9bULL; }

uint64_t Random::Next() {
  uint64_t z = (g_state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(Next() % span));
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Quat Random::Rotation() {
  // Uniform rotation from three uniform numbers (Shoemake).
  float u1 = Value(), u2 = Value() * 2.0f * kPi, u3 = Value() * 2.0f * kPi;
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

}  // namespace sky
