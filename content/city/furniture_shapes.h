// The solid parts of the gym and club furniture, as boxes in the model's own frame
// (metres, y up from the floor), matching what city_models.cpp draws: whatever the player
// sees standing at body height blocks the way. Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/vec.h"

namespace sky::content::city {

struct SolidPart {
  Vec3 size;
  Vec3 centre;
};

// The boxes of a furniture model ("gym_bench", "weights", "treadmill", "bar_counter",
// "dj_booth"); empty for a name it does not know.
std::vector<SolidPart> FurnitureShape(std::string_view model);

}  // namespace sky::content::city
