// The motorbikes' part of the report's "vehicles" (see state_bikes.cpp). Main thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "app/state_sections.h"

namespace sky::app {

// Adds "bikes" to `vehicles`, and the ridden bike as its "player" when the player rides one.
void AddBikesState(nlohmann::json& vehicles, const StateSources& from);

}  // namespace sky::app
