// The harbour's models, built by code: a boat's hull (keel at the origin, bow towards +z)
// with its deck, gunwales, helm console and windscreen (a fishing boat also its
// wheelhouse), the outboard motor (turning about its mount at the origin), a channel buoy
// and a floating crate. Main thread only.
#pragma once

#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/render/mesh.h"

namespace sky::content {

struct BoatShape {
  Vec3 size{2.3f, 1.0f, 5.6f};  // beam, keel to deck, length
  Colour paint{0.95f, 0.95f, 0.97f};
  bool wheelhouse = false;      // a cabin over the helm (the longer working boats)
};

MeshData MakeBoatHullMesh(const BoatShape& shape);
MeshData MakeOutboardMotorMesh(float height);
MeshData MakeBuoyMesh(Vec3 size, Colour paint);
MeshData MakeCrateMesh(Vec3 size, Colour wood);

}  // namespace sky::content
