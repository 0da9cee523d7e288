// The paint on the city's roads as one mesh: centre lines, edge lines and stop lines of
// every street, zebra crossings at the junctions and the bays of the parking lots. Flat
// quads a couple of centimetres over the road. Any thread.
#pragma once

#include "content/city/city_plan.h"
#include "engine/render/mesh.h"

namespace sky::content::city {

MeshData MakeStreetMarkings(const CityPlan& plan);

}  // namespace sky::content::city
