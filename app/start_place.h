// `--start-at PLACE`: the play starts with the player standing at a named place of the
// city (docs/content.md lists them) instead of the saved mission's spawn. For tests and
// screenshots; without it nothing changes. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/vec.h"

namespace sky {
class Scene;
}

namespace sky::app {

struct StartSpot {
  Vec3 position;  // world, the player's feet
  float yaw = 0;  // degrees about the vertical axis
};

// Where a player starting at the running city's place `name` stands: on the place's
// point, or, for a point inside a solid building (a shop's own point), at the building's
// door facing in. False, with `error` naming the places there are, when the scene has no
// city or no such place.
bool FindStartSpot(std::string_view name, StartSpot& spot, std::string& error);

// Makes the scene's play start at the place: false (with `error`) as FindStartSpot, or
// when the scene spawns no player.
bool SetStartPlace(Scene& scene, std::string_view name, std::string& error);

}  // namespace sky::app
