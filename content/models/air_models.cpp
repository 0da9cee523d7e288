/*
 * Builds the aircraft, flying car parts and ring from coloured boxes and cylinders, in metres,
 * with y up and the nose towards +z. The helicopter body stands on y = 0, while the rotors, wings,
 * guns and ring are built round their own origin so they can be placed and turned apart from it.
 */
#include "content/models/air_models.h"

#include <cmath>

#include "engine/math/quat.h"
#include "engine/render/model_builder.h"

namespace sky::content {

namespace {

const Colour kGlass{0.12f, 0.18f, 0.24f};
const Colour kDark{0.10f, 0.10f, 0.11f};
const Colour kMetal{0.62f, 0.63f, 0.66f};
const Colour kStripe{0.95f, 0.92f, 0.85f};

}  // namespace

MeshData MakeHelicopterBodyMesh(const HelicopterShape& s) {
  const float w = s.cabin.x, h = s.cabin.y, l = s.cabin.z, floor = s.skidHeight;
  ModelBuilder b;
  // Cabin: the body, a glazed nose and side windows, a white band.
  b.AddBox({w, h * 0.85f, l * 0.8f}, {0, floor + h * 0.425f, -l * 0.1f}, s.paint);
  // Spans 0.26 to 0.5 of the length, while the painted body ends at 0.3, so the two overlap and
  // leave no gap.
  b.AddBox({w * 0.92f, h * 0.7f, l * 0.24f}, {0, floor + h * 0.45f, l * 0.38f}, kGlass);
  // Slightly wider than the body, as is the band below, so their sides stand proud of the paint
  // instead of flickering in the same plane.
  b.AddBox({w * 1.02f, h * 0.35f, l * 0.4f}, {0, floor + h * 0.62f, l * 0.02f}, kGlass);
  b.AddBox({w * 1.01f, 0.12f, l * 0.8f}, {0, floor + h * 0.3f, -l * 0.1f}, kStripe);
  b.AddBox({w * 0.7f, h * 0.15f, l * 0.5f}, {0, floor + h * 0.92f, -l * 0.12f}, s.paint);  // the engine cover
  // Tail boom, fin and stabiliser.
  const float boomZ = -l * 0.5f - s.boomLength * 0.5f;
  b.AddBox({0.45f, 0.5f, s.boomLength}, {0, floor + h * 0.7f, boomZ}, s.paint);
  // Centred half its 0.8 m depth in from the boom's end, so the rear edges are flush.
  b.AddBox({0.12f, 1.3f, 0.8f}, {0, floor + h * 0.7f + 0.6f, -l * 0.5f - s.boomLength + 0.4f}, s.paint);
  b.AddBox({1.8f, 0.08f, 0.5f}, {0, floor + h * 0.7f, -l * 0.5f - s.boomLength + 0.9f}, s.paint);
  // Skids on their struts, and the rotor mast.
  for (float side : {-1.0f, 1.0f}) {
    // Half the skid's 0.1 m height, so its underside rests on y = 0.
    b.AddBox({0.12f, 0.1f, l * 0.9f}, {side * w * 0.55f, 0.05f, 0}, kDark);
    for (float z : {l * 0.25f, -l * 0.25f}) b.AddBox({0.08f, floor, 0.08f}, {side * w * 0.5f, floor * 0.5f, z}, kDark);
  }
  // Centred half its length below rotorHeight(), so the mast's top meets the rotor there.
  b.AddCylinder(0.12f, 0.5f, {0, s.rotorHeight() - 0.25f, 0}, kMetal);
  return b.Build();
}

MeshData MakeHelicopterRotorMesh(float radius) {
  ModelBuilder b;
  b.AddCylinder(0.25f, 0.2f, {}, kMetal);
  // Each bar spans the full diameter, so two crossed bars make four blades.
  b.AddBox({radius * 2, 0.06f, 0.3f}, {}, kDark);
  b.AddBox({0.3f, 0.06f, radius * 2}, {}, kDark);
  return b.Build();
}

MeshData MakeHelicopterTailRotorMesh(float radius) {
  ModelBuilder b;
  // This cross stands upright in the x-y plane, thin along z, where the main rotor lies flat.
  b.AddBox({radius * 2, 0.14f, 0.05f}, {}, kDark);
  b.AddBox({0.14f, radius * 2, 0.05f}, {}, kDark);
  return b.Build();
}

MeshData MakeFlyingCarWingsMesh(float span, Colour paint) {
  ModelBuilder b;
  b.AddBox({span, 0.06f, 1.1f}, {}, paint);
  for (float side : {-1.0f, 1.0f}) b.AddBox({0.1f, 0.5f, 0.7f}, {side * span * 0.5f, 0.22f, -0.2f}, kStripe);
  return b.Build();
}

MeshData MakeFlyingCarGunsMesh(float width) {
  ModelBuilder b;
  for (float side : {-1.0f, 1.0f}) {
    // The quarter turn about x lays the upright cylinder along z, as a barrel.
    b.AddCylinder(0.07f, 0.9f, {side * width * 0.5f, 0, 0.3f}, kDark, Quat::AngleAxis(90, Vec3::right()));
    b.AddBox({0.2f, 0.2f, 0.4f}, {side * width * 0.5f, 0, -0.1f}, kMetal);
  }
  return b.Build();
}

MeshData MakeRingMesh(float radius) {
  // A hoop of short boxes round the z axis.
  constexpr int kPieces = 24;
  // The 24th part of the circumference plus 8% so neighbours overlap at the bends: radius 5 gives
  // about 1.41 m.
  const float piece = 2 * 3.14159265f * radius / kPieces * 1.08f;
  ModelBuilder b;
  for (int k = 0; k < kPieces; ++k) {
    const float a = 360.0f * static_cast<float>(k) / kPieces;
    const Quat turn = Quat::AngleAxis(a, Vec3::forward());
    // The colours alternate all the way round because kPieces is even.
    const Colour c = k % 2 == 0 ? Colour{1.0f, 0.78f, 0.1f} : Colour{1.0f, 0.35f, 0.1f};
    // The same turn places the box on the circle and tilts it along the tangent.
    b.AddBox({piece, 0.35f, 0.35f}, turn * Vec3{0, radius, 0}, c, turn);
  }
  return b.Build();
}

Model GetAirModel(const std::string& key, const std::function<MeshData()>& build) {
  return GetBuiltModel("model:" + key, build);
}

}  // namespace sky::content
