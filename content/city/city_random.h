// The city's own random numbers: a stream of the engine's generator from the city seed,
// under the city's own key, so the city comes out the same for the same seed whatever else
// has drawn from the game's source. Any thread (one generator per user).
#pragma once

#include <cstdint>

#include "engine/math/random.h"

namespace sky::content::city {

class CityRandom : public RandomStream {
 public:
  // The key the city has always used: a seed keeps giving the city it gave before.
  static constexpr uint64_t kCityStream = 0x2545F4914F6CDD1DULL;
  explicit CityRandom(uint64_t seed) : RandomStream(seed, kCityStream) {}
};

}  // namespace sky::content::city
