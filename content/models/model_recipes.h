// The builders behind GetModel (one file per kind of model).
#pragma once

#include "engine/render/mesh.h"

namespace sky::content {

// A stand-in person: legs, torso, arms and head; `variant` picks the clothes.
MeshData MakeCharacterMesh(int variant);
// The landmark observation wheel: the turning rim with spokes and cabins, and its stand.
MeshData MakeWheelMesh();
MeshData MakeWheelStandMesh();

}  // namespace sky::content
