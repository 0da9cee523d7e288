#include <cmath>

#include "content/models/model_recipes.h"
#include "engine/math/mathf.h"
#include "engine/render/model_builder.h"

namespace sky::content {

namespace {
constexpr float kRadius = 15.0f;   // metres, rim centre line
constexpr int kSpokes = 16;
constexpr int kCabins = 16;
constexpr int kRimSegments = 48;
const Colour kSteel{0.86f, 0.88f, 0.92f};
const Colour kCabin{0.20f, 0.55f, 0.80f};
const Colour kHub{0.55f, 0.57f, 0.60f};
}  // namespace

MeshData MakeWheelMesh() {
  // The turning part, centred on the hub, axle along z. The rim is two rings (front and
  // back) of short beams; spokes run from the hub; cabins hang from the rim.
  ModelBuilder b;
  const float segment = 2.0f * kPi * kRadius / kRimSegments;
  for (float z : {-0.9f, 0.9f}) {
    for (int i = 0; i < kRimSegments; ++i) {
      float a = (i + 0.5f) * 2.0f * kPi / kRimSegments;
      Vec3 at{std::cos(a) * kRadius, std::sin(a) * kRadius, z};
      b.AddBox({0.35f, segment * 1.05f, 0.35f}, at, kSteel, Quat::Euler(0, 0, a * kRad2Deg));
    }
    for (int i = 0; i < kSpokes; ++i) {
      float a = i * 2.0f * kPi / kSpokes;
      Vec3 mid{std::cos(a) * kRadius * 0.5f, std::sin(a) * kRadius * 0.5f, z * 0.7f};
      b.AddBox({0.12f, kRadius, 0.12f}, mid, kSteel, Quat::Euler(0, 0, a * kRad2Deg - 90.0f));
    }
  }
  for (int i = 0; i < kCabins; ++i) {
    float a = i * 2.0f * kPi / kCabins;
    Vec3 at{std::cos(a) * (kRadius + 0.9f), std::sin(a) * (kRadius + 0.9f), 0};
    b.AddCapsule(0.75f, 2.2f, at, kCabin, Quat::Euler(0, 0, a * kRad2Deg));
  }
  b.AddCylinder(0.9f, 2.6f, {0, 0, 0}, kHub, Quat::Euler(90, 0, 0));
  return b.Build();
}

MeshData MakeWheelStandMesh() {
  // Two A-frames either side of the wheel meeting at the hub (hub at y = 0 here).
  ModelBuilder b;
  const float height = kRadius + 2.0f;
  for (float z : {-2.2f, 2.2f})
    for (float side : {-1.0f, 1.0f}) {
      float angle = side * 16.0f;
      Vec3 mid{side * height * 0.5f * std::tan(16.0f * kDeg2Rad), -height * 0.5f, z};
      b.AddBox({0.6f, height / std::cos(16.0f * kDeg2Rad), 0.6f}, mid, kSteel, Quat::Euler(0, 0, angle));
    }
  b.AddCylinder(0.5f, 5.2f, {0, 0, 0}, kHub, Quat::Euler(90, 0, 0));
  return b.Build();
}

}  // namespace sky::content
