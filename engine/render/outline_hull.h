// The mesh an outline is drawn with: the source's triangles, each vertex's normal replaced
// by the way its position must move so that the whole surface grows evenly. Vertices at
// one position (a box's corner has three, one per face) share a direction, so the grown
// hull stays closed; its length is how much further than the offset that vertex moves
// (a box corner: sqrt 3, so every face moves out by exactly the offset). The renderer
// applies the offset (Material::normalOffset) in world metres. Plain function, any thread.
#pragma once

#include "engine/render/mesh.h"

namespace sky {

MeshData MakeOutlineHull(const MeshData& source);

}  // namespace sky
