/*
 * Builds a whole standing person as one rigid mesh, with variant picking one of two sets of
 * colours.
 */
#include "content/models/model_recipes.h"
#include "engine/render/model_builder.h"

namespace sky::content {

namespace {
struct Outfit {
  Colour shirt, trousers, shoes, hair;
};
constexpr Outfit kOutfits[] = {
    {{0.16f, 0.46f, 0.70f}, {0.16f, 0.18f, 0.26f}, {0.10f, 0.09f, 0.08f}, {0.14f, 0.10f, 0.07f}},
    {{0.78f, 0.24f, 0.18f}, {0.30f, 0.26f, 0.20f}, {0.85f, 0.85f, 0.82f}, {0.05f, 0.05f, 0.05f}},
};
constexpr Colour kSkin{0.86f, 0.66f, 0.52f};
}  // namespace

MeshData MakeCharacterMesh(int variant) {
  const Outfit& o = kOutfits[variant % 2];
  ModelBuilder b;
  // Feet at y = 0, facing +z; about 1.8 m tall.
  for (float side : {-1.0f, 1.0f}) {
    b.AddBox({0.14f, 0.08f, 0.26f}, {side * 0.11f, 0.04f, 0.04f}, o.shoes);
    b.AddCapsule(0.075f, 0.84f, {side * 0.11f, 0.5f, 0}, o.trousers);
    // The 8 degree tilt swings each arm's lower end outwards, about 0.04 m at 0.31 m below its
    // centre, to meet the hand at x = 0.30.
    b.AddCapsule(0.06f, 0.62f, {side * 0.27f, 1.2f, 0}, o.shirt, Quat::Euler(0, 0, side * 8.0f));
    b.AddSphere(0.055f, {side * 0.30f, 0.88f, 0}, kSkin);
  }
  b.AddBox({0.42f, 0.56f, 0.24f}, {0, 1.2f, 0}, o.shirt);
  b.AddBox({0.40f, 0.12f, 0.23f}, {0, 0.92f, 0}, o.trousers);
  b.AddCylinder(0.05f, 0.1f, {0, 1.52f, 0}, kSkin);
  b.AddSphere(0.12f, {0, 1.66f, 0.01f}, kSkin);
  // Larger than the head but set higher and 3 cm further back, so the face stays bare in front.
  b.AddSphere(0.125f, {0, 1.71f, -0.02f}, o.hair);
  return b.Build();
}

}  // namespace sky::content
