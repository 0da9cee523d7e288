#include "content/models/bike_model.h"

#include <cmath>

#include "content/models/car_model.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/render/model_builder.h"

namespace sky::content {

namespace {

const Colour kMetal{0.62f, 0.63f, 0.66f};
const Colour kEngine{0.2f, 0.2f, 0.22f};
const Colour kBlack{0.05f, 0.05f, 0.06f};
const Colour kHeadLamp{1.0f, 0.97f, 0.8f};
const Colour kTailLamp{0.45f, 0.04f, 0.04f};
constexpr float kTyreWidth = 0.13f;  // m

Colour Darker(Colour c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

}  // namespace

MeshData MakeBikeBodyMesh(const BikeShape& s) {
  const float L = s.wheelBase, r = s.wheelRadius, seat = s.seatTop();
  const Quat alongZ = Quat::AngleAxis(90, Vec3::right());  // a cylinder's axis onto z
  ModelBuilder b;
  // The engine low between the wheels, the tank over it, the seat and tail behind.
  b.AddBox({0.3f, 0.32f, 0.46f}, {0, r + 0.12f, L * 0.47f}, kEngine);
  b.AddBox({0.22f, 0.1f, 0.3f}, {0, r - 0.08f, L * 0.5f}, kEngine);  // the sump
  b.AddBox({0.34f, 0.22f, 0.46f}, {0, seat + 0.06f, L * 0.62f}, s.paint);
  b.AddBox({0.3f, 0.09f, 0.52f}, {0, seat - 0.04f, L * 0.33f}, kBlack);
  b.AddBox({0.24f, 0.14f, 0.36f}, {0, seat - 0.02f, L * 0.06f}, s.paint, Quat::AngleAxis(-12, Vec3::right()));
  b.AddBox({0.12f, 0.05f, 0.03f}, {0, seat - 0.02f, -0.13f}, kTailLamp);
  // The frame from the head to the swing arm's pivot, and the swing arm to the rear axle.
  const Vec3 head{0, s.barHeight() - 0.06f, s.barZ()}, pivot{0, r + 0.1f, L * 0.3f};
  const Vec3 spine = head - pivot;
  const float tilt = std::atan2(spine.y, spine.z) * kRad2Deg;
  b.AddBox({0.07f, 0.07f, spine.magnitude()}, (head + pivot) * 0.5f, kMetal, Quat::AngleAxis(-tilt, Vec3::right()));
  for (float side : {-1.0f, 1.0f}) {
    b.AddBox({0.04f, 0.06f, L * 0.32f}, {side * 0.09f, r + 0.04f, L * 0.16f}, kMetal,
             Quat::AngleAxis(-8, Vec3::right()));
  }
  // The exhaust down the right side.
  b.AddCylinder(0.05f, 0.7f, {0.17f, r + 0.02f, L * 0.2f}, kMetal, alongZ);
  // The front fairing with its lamp, ahead of the bar.
  b.AddBox({0.36f, 0.3f, 0.18f}, {0, s.barHeight() - 0.1f, s.barZ() + 0.08f}, Darker(s.paint, 0.9f),
           Quat::AngleAxis(-20, Vec3::right()));
  b.AddBox({0.15f, 0.1f, 0.04f}, {0, s.barHeight() - 0.16f, s.barZ() + 0.19f}, kHeadLamp);
  // Footrests.
  for (float side : {-1.0f, 1.0f}) b.AddBox({0.12f, 0.03f, 0.05f}, {side * 0.2f, r, L * 0.36f}, kBlack);
  return b.Build();
}

MeshData MakeBikeBarMesh(const BikeShape& s, float axleDrop) {
  ModelBuilder b;
  b.AddBox({0.66f, 0.035f, 0.035f}, {0, 0.04f, -0.04f}, kMetal);
  for (float side : {-1.0f, 1.0f}) b.AddBox({0.11f, 0.045f, 0.045f}, {side * 0.3f, 0.04f, -0.04f}, kBlack);
  // The fork legs down to the front axle, each side of the wheel.
  const Vec3 axle{0, axleDrop, 0.12f};
  const float length = axle.magnitude();
  const float rake = std::atan2(axle.z, -axle.y) * kRad2Deg;
  for (float side : {-1.0f, 1.0f})
    b.AddBox({0.045f, length, 0.045f}, {side * 0.1f, axle.y * 0.5f, axle.z * 0.5f}, kMetal,
             Quat::AngleAxis(-rake, Vec3::right()));
  // The mudguard over the wheel.
  b.AddBox({0.14f, 0.03f, s.wheelRadius * 1.3f}, {0, axle.y + s.wheelRadius + 0.06f, axle.z}, Darker(s.paint, 0.8f));
  return b.Build();
}

MeshData MakeBikeWheelMesh(float radius) { return MakeCarWheelMesh(radius, kTyreWidth); }

}  // namespace sky::content
