// The cars' models, built by code: the body (lower body, cabin with its windows, bumpers,
// head and tail lamps, the class's roof sign or light bar), the driver's door, a wheel
// and a lamp's lit glass. Each car object carries them as separate parts so the drive
// controller can spin and steer the wheels and the get-in machine can swing the door.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "content/models/models.h"
#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/render/mesh.h"

namespace sky::content {

enum class CarRoof { Plain, TaxiSign, PoliceBar };

// The shape of a car class, in metres; the car's origin is on the ground at its centre,
// facing +z.
struct CarShape {
  Vec3 size{1.8f, 1.4f, 4.2f};  // width, height (ground to roof), length
  Colour paint{0.8f, 0.1f, 0.1f};
  float wheelRadius = 0.33f;
  float cabinShare = 0.55f;     // share of the length the cabin takes (a van's is most of it)
  CarRoof roof = CarRoof::Plain;

  float clearance() const { return wheelRadius * 0.55f; }           // ground to the underside
  float bodyTop() const { return clearance() + (size.y - clearance()) * 0.5f; }  // the waist
  float doorLength() const { return size.z * 0.28f; }
  float doorFront() const { return size.z * 0.12f; }                // z of the door's hinge
};

MeshData MakeCarBodyMesh(const CarShape& shape);
// The driver's door, hinged at its front edge at the origin, reaching back along -z.
MeshData MakeCarDoorMesh(const CarShape& shape);
// Tyre, rim and spokes round the x axis (the axle), centred on the origin.
MeshData MakeCarWheelMesh(float radius, float width);
// The same wheel as seen from afar: tyre and rim with half the sides and no spokes (a
// quarter of the triangles; a car's wheels have five times its body's).
MeshData MakeFarCarWheelMesh(float radius, float width);
// A small lit lamp glass (a brake or reverse lamp when on).
MeshData MakeCarLampMesh(Colour glow);

// A car model registered under "model:<key>" on first use, built by `build`; empty
// handles without a renderer.
Model GetCarModel(const std::string& key, const std::function<MeshData()>& build);
// The wheel of the car kind `carName` ("model:car_wheel_<carName>"), drawn as its far
// mesh beyond kCarWheelFarAt metres.
Model GetCarWheelModel(const std::string& carName, float radius, float width);
inline constexpr float kCarWheelFarAt = 20.0f;

}  // namespace sky::content
