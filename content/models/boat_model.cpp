#include "content/models/boat_model.h"

#include <cmath>

#include "engine/math/quat.h"
#include "engine/render/model_builder.h"

namespace sky::content {

namespace {

const Colour kAntifoul{0.55f, 0.12f, 0.10f};  // the red below the waterline
const Colour kDeck{0.62f, 0.48f, 0.32f};
const Colour kTrim{0.15f, 0.15f, 0.17f};
const Colour kGlass{0.18f, 0.26f, 0.32f};

Colour Darker(Colour c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

}  // namespace

MeshData MakeBoatHullMesh(const BoatShape& s) {
  const float w = s.size.x, h = s.size.y, l = s.size.z;
  const float body = l * 0.72f;            // the square part of the hull
  const float bowLength = l - body;        // the pointed part ahead of it
  const float bodyZ = -l * 0.5f + body * 0.5f;
  const float bowStart = -l * 0.5f + body;
  ModelBuilder b;
  // The hull sides, the bottom in antifouling red, the transom at the stern.
  b.AddBox({w, h * 0.55f, body}, {0, h * 0.725f, bodyZ}, s.paint);
  b.AddBox({w * 0.92f, h * 0.45f, body}, {0, h * 0.225f, bodyZ}, kAntifoul);
  // The bow: two slanted sides meeting at the stem.
  const float half = w * 0.5f;
  const float side = std::sqrt(half * half + bowLength * bowLength);
  const float angle = std::atan2(half, bowLength) * 57.29578f;
  for (float sign : {-1.0f, 1.0f}) {
    const Quat turn = Quat::Euler(0, -sign * angle, 0);
    const Vec3 mid{sign * half * 0.5f, 0, bowStart + bowLength * 0.5f};
    b.AddBox({0.08f, h * 0.55f, side}, mid + Vec3{0, h * 0.725f, 0}, s.paint, turn);
    b.AddBox({0.08f, h * 0.45f, side * 0.95f}, mid + Vec3{0, h * 0.225f, -0.05f}, kAntifoul, turn);
  }
  // A deck over the body and a foredeck filling the bow.
  b.AddBox({w * 0.94f, 0.06f, body * 0.98f}, {0, h * 0.62f, bodyZ}, kDeck);
  for (int k = 0; k < 4; ++k) {
    const float t = (static_cast<float>(k) + 0.5f) / 4.0f;
    b.AddBox({w * 0.92f * (1 - t), 0.06f, bowLength / 4.0f}, {0, h * 0.97f, bowStart + bowLength * t}, s.paint);
  }
  // Gunwales and a rubbing strake.
  for (float sign : {-1.0f, 1.0f}) {
    b.AddBox({0.10f, 0.08f, body}, {sign * (half - 0.05f), h + 0.02f, bodyZ}, Darker(s.paint, 0.85f));
    b.AddBox({0.04f, 0.10f, body}, {sign * (half + 0.02f), h * 0.55f, bodyZ}, kTrim);
  }
  b.AddBox({w * 0.96f, 0.08f, 0.10f}, {0, h + 0.02f, -l * 0.5f + 0.05f}, Darker(s.paint, 0.85f));
  // The helm: a console with a windscreen and a bench behind it.
  const float helmZ = bodyZ + body * 0.18f;
  if (s.wheelhouse) {
    const float houseH = 1.6f, houseL = body * 0.38f;
    b.AddBox({w * 0.8f, houseH, houseL}, {0, h * 0.62f + houseH * 0.5f, helmZ}, s.paint);
    b.AddBox({w * 0.82f, houseH * 0.35f, houseL * 1.01f}, {0, h * 0.62f + houseH * 0.72f, helmZ}, kGlass);
    b.AddBox({w * 0.88f, 0.08f, houseL * 1.1f}, {0, h * 0.62f + houseH + 0.04f, helmZ}, Darker(s.paint, 0.8f));
    b.AddCylinder(0.04f, 1.2f, {0, h * 0.62f + houseH + 0.6f, helmZ}, kTrim);
  } else {
    b.AddBox({w * 0.45f, 0.75f, 0.55f}, {0.25f, h * 0.62f + 0.375f, helmZ}, Darker(s.paint, 0.9f));
    b.AddBox({w * 0.55f, 0.32f, 0.05f}, {0.2f, h * 0.62f + 0.9f, helmZ + 0.3f}, kGlass,
             Quat::Euler(-25, 0, 0));
    b.AddBox({w * 0.8f, 0.35f, 0.5f}, {0, h * 0.62f + 0.18f, helmZ - 1.0f}, Darker(s.paint, 0.7f));
  }
  return b.Build();
}

MeshData MakeOutboardMotorMesh(float height) {
  ModelBuilder b;
  b.AddBox({0.36f, 0.45f, 0.5f}, {0, height * 0.5f, -0.15f}, {0.12f, 0.12f, 0.14f});      // the cowling
  b.AddBox({0.10f, height, 0.14f}, {0, 0, -0.2f}, {0.25f, 0.25f, 0.27f});                  // the leg
  b.AddBox({0.04f, 0.22f, 0.22f}, {0, -height * 0.45f, -0.3f}, {0.6f, 0.6f, 0.62f});       // the propeller
  return b.Build();
}

MeshData MakeBuoyMesh(Vec3 size, Colour paint) {
  ModelBuilder b;
  const float r = size.x * 0.5f;
  b.AddCylinder(r, size.y * 0.35f, {0, size.y * 0.1f, 0}, paint);
  b.AddBox({size.x * 1.02f, size.y * 0.08f, size.z * 1.02f}, {0, size.y * 0.3f, 0}, Colour::white());
  b.AddCone(r * 0.75f, size.y * 0.55f, {0, size.y * 0.33f, 0}, paint);
  b.AddCylinder(0.03f, size.y * 0.2f, {0, size.y * 0.95f, 0}, {0.2f, 0.2f, 0.2f});
  return b.Build();
}

MeshData MakeCrateMesh(Vec3 size, Colour wood) {
  ModelBuilder b;
  b.AddBox(size, {}, wood);
  // Dark slats round the middle and the edges, so it reads as a crate from afar.
  b.AddBox({size.x * 1.02f, size.y * 0.12f, size.z * 1.02f}, {}, Darker(wood, 0.6f));
  for (float sy : {-0.45f, 0.45f})
    b.AddBox({size.x * 1.02f, size.y * 0.08f, size.z * 1.02f}, {0, size.y * sy, 0}, Darker(wood, 0.7f));
  return b.Build();
}

}  // namespace sky::content
