/*
 * Builds car parts from coloured boxes and cylinders and registers the finished meshes as shared
 * models. Body and door take their heights from the same CarShape functions, so the two line up
 * when the door is placed on the car. A wheel has a near and a far mesh; GetCarWheelModel
 * registers both and links them in the renderer's mesh store, so its callers handle one model.
 */
#include "content/models/car_model.h"

#include <algorithm>

#include "engine/math/quat.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/model_builder.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace sky::content {

namespace {

const Colour kGlass{0.10f, 0.14f, 0.18f};
const Colour kTrim{0.12f, 0.12f, 0.13f};
const Colour kHeadLamp{1.0f, 0.97f, 0.8f};
const Colour kTailLamp{0.45f, 0.04f, 0.04f};
const Colour kTyre{0.07f, 0.07f, 0.07f};
const Colour kRim{0.72f, 0.73f, 0.75f};

Colour Darker(Colour c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

}  // namespace

MeshData MakeCarBodyMesh(const CarShape& s) {
  const float w = s.size.x, h = s.size.y, l = s.size.z;
  const float low = s.clearance(), waist = s.bodyTop();
  ModelBuilder b;
  // Lower body, with the wheel arches' dark lining showing under it.
  b.AddBox({w, waist - low, l}, {0, (low + waist) * 0.5f, 0}, s.paint);
  b.AddBox({w * 0.96f, 0.06f, l * 0.98f}, {0, low + 0.03f, 0}, Darker(s.paint, 0.5f));
  // The cabin and its window band (a dark box a little wider than the pillars, so the glass
  // shows on every side), placed a little back from the middle.
  const float cabinLength = l * s.cabinShare;
  // A cabin over three quarters of the length moves forward instead. At 4.2 m and a share of 0.55
  // the cabin is 2.31 m long, centred at -0.252, and runs from z = -1.407 to 0.903.
  const float cabinZ = s.cabinShare > 0.75f ? l * 0.06f : -l * 0.06f;
  const float cabinHeight = h - waist;
  b.AddBox({w * 0.9f, cabinHeight, cabinLength}, {0, waist + cabinHeight * 0.5f, cabinZ}, s.paint);
  // The band covers 14% to 76% of the cabin's height, which leaves painted strips above and below
  // the glass.
  b.AddBox({w * 0.92f, cabinHeight * 0.62f, cabinLength * 1.02f}, {0, waist + cabinHeight * 0.45f, cabinZ}, kGlass);
  // Bumpers, head lamps, tail lamps (unlit; the lit glass is the lamps' own part).
  b.AddBox({w * 1.02f, 0.16f, 0.14f}, {0, low + 0.12f, l * 0.5f}, kTrim);
  b.AddBox({w * 1.02f, 0.16f, 0.14f}, {0, low + 0.12f, -l * 0.5f}, kTrim);
  for (float side : {-1.0f, 1.0f}) {
    b.AddBox({w * 0.22f, 0.12f, 0.05f}, {side * w * 0.33f, waist - 0.12f, l * 0.5f + 0.01f}, kHeadLamp);
    b.AddBox({w * 0.2f, 0.12f, 0.05f}, {side * w * 0.34f, waist - 0.12f, -l * 0.5f - 0.01f}, kTailLamp);
  }
  const float roof = h;
  const float roofZ = cabinZ;
  if (s.roof == CarRoof::TaxiSign) {
    b.AddBox({0.6f, 0.18f, 0.25f}, {0, roof + 0.09f, roofZ}, {1.0f, 0.95f, 0.55f});
  } else if (s.roof == CarRoof::PoliceBar) {
    b.AddBox({0.5f, 0.12f, 0.22f}, {-0.27f, roof + 0.06f, roofZ}, {0.1f, 0.2f, 1.0f});
    b.AddBox({0.5f, 0.12f, 0.22f}, {0.27f, roof + 0.06f, roofZ}, {1.0f, 0.1f, 0.1f});
  }
  return b.Build();
}

// Only z starts at the hinge: y is still measured from the ground, so the door belongs at the
// car's ground level. The 0.08 m keeps its lower edge above the body's underside.
MeshData MakeCarDoorMesh(const CarShape& s) {
  const float low = s.clearance() + 0.08f, waist = s.bodyTop();
  const float len = s.doorLength();
  ModelBuilder b;
  b.AddBox({0.05f, waist - low, len}, {0, (low + waist) * 0.5f, -len * 0.5f}, Darker(s.paint, 0.92f));
  b.AddBox({0.06f, 0.04f, 0.18f}, {-0.03f, waist - 0.15f, -len * 0.8f}, kTrim);  // the handle
  return b.Build();
}

MeshData MakeCarWheelMesh(float radius, float width) {
  const Quat axle = Quat::AngleAxis(90, Vec3::forward());  // the cylinder's axis onto x
  ModelBuilder b;
  b.AddCylinder(radius, width, {}, kTyre, axle);
  b.AddCylinder(radius * 0.62f, width * 1.04f, {}, kRim, axle);
  // Three spokes across each face, so a turning wheel reads as turning.
  for (float face : {-1.0f, 1.0f})
    for (int k = 0; k < 3; ++k) {
      // Each box crosses the whole face, so turns of 0, 60 and 120 degrees make six arms. Its
      // length of 1.15 radii stays inside the rim's 1.24.
      const Quat turn = Quat::AngleAxis(60.0f * static_cast<float>(k), Vec3::right());
      b.AddBox({0.02f, radius * 1.15f, radius * 0.14f}, {face * width * 0.53f, 0, 0}, kTrim, turn);
    }
  return b.Build();
}

MeshData MakeFarCarWheelMesh(float radius, float width) {
  const Quat axle = Quat::AngleAxis(90, Vec3::forward());
  ModelBuilder b;
  b.Add(MakeCylinder(radius, width, 8), {}, kTyre, axle);
  b.Add(MakeCylinder(radius * 0.62f, width * 1.04f, 8), {}, kRim, axle);
  return b.Build();
}

MeshData MakeCarLampMesh(Colour glow) {
  ModelBuilder b;
  b.AddBox({0.3f, 0.13f, 0.04f}, {}, glow);
  return b.Build();
}

Model GetCarModel(const std::string& key, const std::function<MeshData()>& build) {
  return GetBuiltModel("model:" + key, build);
}

// The key holds carName but not the sizes, so a name must keep one radius and width: a later call
// with others gets the first call's meshes.
Model GetCarWheelModel(const std::string& carName, float radius, float width) {
  const Model wheel = GetCarModel("car_wheel_" + carName, [=] { return MakeCarWheelMesh(radius, width); });
  const Model far = GetCarModel("car_wheel_" + carName + ":far", [=] { return MakeFarCarWheelMesh(radius, width); });
  RenderSystem* render = RenderSystem::active();
  // Without a renderer the handles are empty and there is nothing to link; the wheel is returned
  // as it is.
  if (render && render->renderer() && wheel.mesh.valid() && far.mesh.valid())
    render->renderer()->meshes().SetLod(wheel.mesh, far.mesh, kCarWheelFarAt);
  return wheel;
}

}  // namespace sky::content
