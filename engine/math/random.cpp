/*
 * Turns a seed and a stream key into numbers by stepping a 64-bit counter by a fixed constant and
 * scrambling each count. A draw changes nothing but that counter, so one extra draw shifts every
 * later result of the same stream. Child streams scramble a name or number into a new key and
 * leave the counter alone. The static calls at the end share one stream.
 */
#include "engine/math/random.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace sky {

namespace {
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

// splitmix64's finaliser: every input bit reaches every output bit.
uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// FNV-1a: a stable hash of a child stream's name.
uint64_t HashName(std::string_view name) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}
}  // namespace

RandomStream::RandomStream(uint64_t seed, uint64_t stream)
    : seed_(seed), stream_(stream), state_(seed * kGolden + stream) {}

RandomStream RandomStream::Derive(std::string_view name) const {
  // The outer Mix makes nesting order count: with a bare XOR, deriving "a" then "b" would give the
  // same key as "b" then "a".
  return RandomStream(seed_, Mix(stream_ ^ Mix(HashName(name) + 1)));
}

RandomStream RandomStream::Derive(uint64_t number) const {
  // Offset from the text names' space so Derive(7) and Derive("7") differ as well.
  return RandomStream(seed_, Mix(stream_ ^ Mix(number * kGolden + 0x632BE59BD9B4E019ULL)));
}

uint64_t RandomStream::NextU64() { return Mix(state_ += kGolden); }

int RandomStream::Range(int lo, int hi) {
  // An empty range returns without drawing, so the stream does not advance.
  if (hi <= lo) return lo;
  // Widened before subtracting because hi - lo can overflow an int: -2000000000 to 2000000000
  // spans 4000000000.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(NextU64() % span));
}

int RandomStream::Between(int lo, int hi) {
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  return static_cast<int>(lo + static_cast<int64_t>(NextU64() % span));
}

Vec3 RandomStream::InsideUnitSphere() {
  for (;;) {
    // Points of the cube outside the ball are redrawn, so the number of draws varies. Braces fix
    // their order as x, y, z.
    Vec3 p{Value() * 2 - 1, Value() * 2 - 1, Value() * 2 - 1};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vec2 RandomStream::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Value() * 2 - 1, Value() * 2 - 1};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Quat RandomStream::Rotation() {
  // Uniform rotation from three uniform numbers (Shoemake).
  float u1 = Value(), u2 = Value() * 2.0f * kPi, u3 = Value() * 2.0f * kPi;
  // The squares of a and b sum to 1, so normalizing only removes rounding error.
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

// ---------------------------------------------------------------- the game's source

RandomStream& Random::Stream() {
  static RandomStream stream;
  return stream;
}

// Assigns in place, so references already taken from Stream() carry on from the new seed.
void Random::Seed(uint64_t seed) { Stream() = RandomStream(seed); }
float Random::Value() { return Stream().ValueInclusive(); }
float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
int Random::Range(int lo, int hi) { return Stream().Range(lo, hi); }

Vec3 Random::InsideUnitSphere() { return Stream().InsideUnitSphere(); }
Vec2 Random::InsideUnitCircle() { return Stream().InsideUnitCircle(); }
Quat Random::Rotation() { return Stream().Rotation(); }

}  // namespace sky
