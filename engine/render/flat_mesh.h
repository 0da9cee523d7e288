// Flat-shaded meshes (every triangle one normal and one colour: boxes and models built
// from them) drawn with a third of the vertices. A box's 24 vertices (4 per face, so each
// face can carry its own normal) become about 8: corners are shared, and each triangle
// takes its normal and colour from its last vertex, which the shaders read unblended
// ("flat"). A software GL pays per vertex, so this is a third of a city block's cost.
#pragma once

#include "engine/render/mesh.h"

namespace sky {

// True when all three corners of every triangle have the same normal and colour.
bool IsFlatShaded(const MeshData& mesh);

// The same triangles, same winding, with corners at one place shared, and each
// triangle's last vertex carrying that triangle's normal and colour (a corner gets a copy
// when it already speaks for a differently shaded triangle). Only for flat-shaded meshes.
MeshData ShareCornersOfFlatMesh(const MeshData& mesh);

}  // namespace sky
