// The boats' part of the report's "vehicles" (written by WriteVehiclesState):
//   boats    every boat: name, class (boats.json), driven (the player sits at its helm),
//            throttle and steering (-1..1), force (the forward force, newtons), speed
//            (m/s along its heading, negative astern), heading (degrees about the
//            vertical), position [x, y, z] (world metres), up (its up axis; y near 1 is
//            upright) and depth (m of the keel under the exact sea surface)
//   boat     the boat the player drives (as in boats), or null
#pragma once

#include <nlohmann/json.hpp>

namespace sky {
class Scene;
}

namespace sky::app {

void WriteBoats(nlohmann::json& vehicles, const Scene& scene);

}  // namespace sky::app
