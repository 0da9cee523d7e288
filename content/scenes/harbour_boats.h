// The harbour's boats and floating things, as scene files would hold them. Two boats lie
// at the pier, one each side, bows out to sea: each a floating body (Buoyancy) with its
// BoatController, the car get-in parts (a "HandleTrigger" volume with its handle point up
// on the pier beside the boat, the helm seat, the chase camera's framing) so the player
// boards and leaves it as a car, an outboard motor and an engine sound. Channel buoys
// (Boyant) mark the way out past the pier head and crates float by force near it. The
// boats' and floats' figures come from boats.json. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/city/city_plan.h"
#include "engine/math/vec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/base/boat_table.h"

namespace sky::content {

struct BoatBerth {
  std::string name;       // "Boat<k>"
  std::string boatClass;  // a boat of boats.json
  Vec3 water;             // world: the calm waterline under the boat's middle
  float yaw = 0;          // degrees: the way the bow points
};

// The berths along the pier (none without a pier).
std::vector<BoatBerth> BoatBerths(const city::CityPlan& plan, const game::BoatTable& boats);

// Where a start at `name` stands the player: "Pier" on the pier between the berths, facing out to sea,
// "Boat<k>" at that boat's handle point facing it. False for other names.
bool HarbourStart(const city::CityPlan& plan, std::string_view name, Vec3& position, float& yaw);

// One boat: its root (tagged "Boat") at the waterline point, floating, its handle point
// `handleRise` over the waterline on its port (`pierSide` -1) or starboard (+1) side.
GameObject& BuildBoat(Scene& scene, const game::BoatSpec& spec, const std::string& name, Vec3 water, float yaw,
                      float handleRise, float pierSide);

// The boats, buoys and crates of the harbour.
void BuildHarbour(Scene& scene, const city::CityPlan& plan);

}  // namespace sky::content
