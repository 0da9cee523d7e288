// The city's own random numbers: a splitmix64 sequence from the city seed, so the city
// comes out the same for the same seed whatever else has drawn from the game's source.
// Any thread (one generator per user).
#pragma once

#include <cstdint>

namespace sky::content::city {

class CityRandom {
 public:
  explicit CityRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
  // Uniform in [lo, hi] (both ends).
  int Between(int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(float p) { return Value() < p; }

 private:
  uint64_t state_;
};

}  // namespace sky::content::city
