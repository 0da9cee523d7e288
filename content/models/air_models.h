// The models of what flies, built by code: the helicopter's cabin and tail boom (with
// skids), its main rotor (two blades crossed) and tail rotor, a flying car's folded wings
// and its guns, and the challenge ring. The helicopter's origin is on the ground under the
// cabin, facing +z. Main thread only.
#pragma once

#include "content/models/models.h"
#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/render/mesh.h"

namespace sky::content {

struct HelicopterShape {
  Vec3 cabin{2.2f, 2.0f, 5.0f};  // m: width, height, length of the cabin
  float boomLength = 5.0f;       // m of tail boom behind the cabin
  float skidHeight = 0.45f;      // m from the ground to the cabin's floor
  float rotorRadius = 4.6f;      // m
  Colour paint{0.12f, 0.28f, 0.62f};

  float rotorHeight() const { return skidHeight + cabin.y + 0.45f; }  // m: the rotor's hub
  Vec3 tailRotor() const { return {0.28f, skidHeight + cabin.y * 0.75f, -cabin.z * 0.5f - boomLength + 0.3f}; }
};

MeshData MakeHelicopterBodyMesh(const HelicopterShape& shape);
MeshData MakeHelicopterRotorMesh(float radius);      // about y, hub at the origin
MeshData MakeHelicopterTailRotorMesh(float radius);  // about z, hub at the origin
MeshData MakeFlyingCarWingsMesh(float span, Colour paint);
MeshData MakeFlyingCarGunsMesh(float width);
MeshData MakeRingMesh(float radius);                 // upright, facing z

// Registered as "model:<key>" on first use.
Model GetAirModel(const std::string& key, const std::function<MeshData()>& build);

}  // namespace sky::content
