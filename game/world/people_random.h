// The city's people draw their random numbers (spawn points, wander targets, looks,
// death sounds and drops) from a stream of their own, a child of the game's seeded
// source: the crowd never shifts the draws of the traffic or the weapons, so a run with
// people keeps the traffic a run without them would have. Restarted with each population
// (the AI manager's creation). Main thread only.
#pragma once

#include "engine/math/random.h"

namespace sky::game {

RandomStream& PeopleRandom();
void RestartPeopleRandom();

}  // namespace sky::game
