// Meshes made by code: the basic solids every procedural model is assembled from.
// All are centred on the origin, white, with smooth normals on curved surfaces and hard
// edges on flat ones. Sizes follow the usual game-engine defaults.
#pragma once

#include "engine/render/mesh.h"

namespace sky {

// A box of `size` metres (default the 1 m cube); 24 vertices, 12 triangles.
MeshData MakeBox(Vec3 size = Vec3::one());
// A UV sphere; `segments` around (>= 3), `rings` top to bottom (>= 2).
MeshData MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A capsule along y: `height` is the whole length, caps included (>= 2 * radius).
MeshData MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 16);
// A capped cylinder along y, `height` long.
MeshData MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// A capped cone along y: base at -height/2, tip at +height/2.
MeshData MakeCone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A flat rectangle in the xz plane facing +y, split into `subdivisions` squares a side.
MeshData MakePlane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);

}  // namespace sky
