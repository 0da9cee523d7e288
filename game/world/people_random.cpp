/*
 * Holds one stream for the whole program; a restart assigns over it in place, so references
 * already handed out stay valid.
 */
#include "game/world/people_random.h"

namespace sky::game {

namespace {
constexpr uint64_t kPeopleStream = 0x5045'4F50'4C45ULL;  // "PEOPLE"
RandomStream& Stream() {
  static RandomStream stream(1, kPeopleStream);
  return stream;
}
}  // namespace

RandomStream& PeopleRandom() { return Stream(); }

void RestartPeopleRandom() { Stream() = RandomStream(Random::Stream().seed(), kPeopleStream); }

}  // namespace sky::game
