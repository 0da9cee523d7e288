// Seedable random numbers. `RandomStream` is the one generator type (splitmix64: small,
// fast, the same on every platform): the same seed and stream key give the same sequence.
// Each module keeps its own stream (the city plan, each particle system, each synthesis
// noise, the game's `--seed` source in `Random`), so drawing from one never shifts another.
// A stream is not shared between threads; `Random` is main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sky {

class RandomStream {
 public:
  static constexpr uint64_t kDefaultStream = 0x853c49e6748fea9bULL;

  // Streams with different keys are independent sequences from one seed. (Within one key,
  // seed n + 1 is seed n's sequence one draw on: give many instances of one module their
  // own streams with Derive rather than consecutive seeds.)
  explicit RandomStream(uint64_t seed = 1, uint64_t stream = kDefaultStream);

  // A child stream named by text or number. It depends only on this stream's seed and key
  // and the name, not on what has been drawn, and differs from its siblings and its parent.
  RandomStream Derive(std::string_view name) const;
  RandomStream Derive(uint64_t number) const;

  uint64_t NextU64();
  uint32_t NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }
  // Uniform in [0, 1).
  float Value() { return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f); }
  // Uniform in [0, 1], both ends possible.
  float ValueInclusive() { return static_cast<float>(NextU64() >> 40) / 16777215.0f; }
  // Uniform in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
  // Uniform int in [lo, hiExclusive); lo when the range is empty.
  int Range(int lo, int hiExclusive);
  // Uniform int in [lo, hiInclusive]; lo when the range is empty.
  int Between(int lo, int hiInclusive);
  // True with probability p.
  bool Chance(float p) { return Value() < p; }
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();
  // A uniformly distributed rotation.
  Quat Rotation();

  uint64_t seed() const { return seed_; }
  uint64_t stream() const { return stream_; }

 private:
  uint64_t seed_;
  uint64_t stream_;
  uint64_t state_;
};

// The game's own source, seeded with `--seed`: one RandomStream behind static calls.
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
  // The stream itself, for code that wants a child of the game's source.
  static RandomStream& Stream();
};

}  // namespace sky
