// The paint on the city's roads: centre lines, edge lines and stop lines of every street,
// zebra crossings at the junctions and the bays of the parking lots. Flat quads a couple
// of centimetres over the road, in world space, cut into square cells so each can be
// culled and simplified on its own. Any thread.
#pragma once

#include "content/city/city_plan.h"
#include "engine/render/mesh.h"

#include <vector>

namespace sky::content::city {

// Every marking as one mesh; without `fineLines` only what still shows from afar (the
// dashed edge lines and the parking bays, a few centimetres wide, are left out).
MeshData MakeStreetMarkings(const CityPlan& plan, bool fineLines = true);

// One cell of markings: the quads whose centre lies in cell (x, z) of `size` metres.
struct MarkingCell {
  int x = 0, z = 0;
  MeshData mesh;
};
// The quads of `markings` (as MakeStreetMarkings builds them) cell by cell, in x then z order;
// cells without paint are left out.
std::vector<MarkingCell> SplitMarkingsIntoCells(const MeshData& markings, float size);

}  // namespace sky::content::city
