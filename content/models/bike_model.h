// The motorbikes' models, built by code: the body (engine, tank, seat, tail, swing arm,
// exhaust, front fairing with its head lamp, tail lamp), the handlebar with its fork and
// a wheel. Each bike object carries them as separate parts so the drive controller can
// lean and lift the body, turn the bar and spin and raise the wheels. Main thread only.
#pragma once

#include "engine/math/colour.h"
#include "engine/render/mesh.h"

namespace sky::content {

// The shape of a bike class, in metres. The body's origin is on the ground under the rear
// axle, facing +z (the front axle is at z = wheelBase).
struct BikeShape {
  float wheelBase = 1.45f;
  float wheelRadius = 0.32f;
  Colour paint{0.85f, 0.12f, 0.1f};

  float seatTop() const { return wheelRadius + 0.5f; }   // ground to the seat's top
  float barHeight() const { return wheelRadius + 0.68f; }  // ground to the handlebar
  float barZ() const { return wheelBase - 0.12f; }          // the handlebar's head, from the rear axle
};

MeshData MakeBikeBodyMesh(const BikeShape& shape);
// The bar and the fork, in the handlebar's own frame (origin at the head, the front axle
// at (0, axleDrop, 0.12) below and ahead of it).
MeshData MakeBikeBarMesh(const BikeShape& shape, float axleDrop);
// Tyre, rim and spokes round the x axis, centred on the origin.
MeshData MakeBikeWheelMesh(float radius);

}  // namespace sky::content
