// A lit box seen from above and to one side, through the scene's components: each face
// turned to the camera shows the colour the lighting model gives for its normal, with the
// sun taken from a directional light's object and the ambient from the render settings.
#include <gtest/gtest.h>

#include <array>

#include "engine/render/light.h"
#include "engine/render/lighting.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/render_proof/proof_fixture.h"

// Mesa's software driver keeps a few allocations until exit (see tests/engine/render);
// once for the whole test program.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace sky::test {
namespace {

using LitFace = ScreenProofTest;

TEST_F(LitFace, EveryFaceTurnedToTheCameraMatchesTheLightingModel) {
  RenderSettings::ambientSky = {0.30f, 0.36f, 0.48f};
  RenderSettings::ambientGround = {0.22f, 0.16f, 0.10f};
  Camera& cam = MakeCamera({0, 3.5f, 0}, {28, 0, 0});

  GameObject& sunObject = scene_->CreateObject("Sun");
  sunObject.transform().setEulerAngles({55, -40, 0});
  Light& sun = sunObject.AddComponent<Light>(LightType::Directional);
  sun.colour = {1.0f, 0.93f, 0.80f};
  sun.intensity = 0.9f;

  Material paint;
  paint.name = "paint";
  paint.colour = {0.80f, 0.60f, 0.45f};
  const Colour tint{0.9f, 1.0f, 0.8f};
  GameObject& crate = scene_->CreateObject("crate");
  crate.transform().setLocalPosition({0, 0, 6});
  crate.transform().setEulerAngles({0, 35, 0});
  crate.transform().setLocalScale({2, 2, 2});
  crate.AddComponent<MeshRenderer>(box_, renderer_->materials().Add(paint), tint);

  const ScreenPixels px = Frame();
  ASSERT_FALSE(px.empty());

  // What the model predicts, from the values set above (not from the light component).
  SunLight model;
  model.direction = sunObject.transform().forward();
  model.colour = sun.colour;
  model.intensity = sun.intensity;
  model.ambientSky = RenderSettings::ambientSky;
  model.ambientGround = RenderSettings::ambientGround;
  const Colour albedo{paint.colour.r * tint.r, paint.colour.g * tint.g, paint.colour.b * tint.b, 1};

  const Vec3 eye = cam.transform().position();
  const std::array<Vec3, 6> localNormals{Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0},
                                         Vec3{0, -1, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}};
  int facesSeen = 0;
  std::vector<Rgb> seen;
  for (Vec3 local : localNormals) {
    const Vec3 normal = crate.transform().TransformDirection(local).normalized();
    const Vec3 centre = crate.transform().TransformPoint(local * 0.5f);
    if (Dot(normal, eye - centre) <= 0.3f * (eye - centre).magnitude()) continue;  // edge-on or away
    ++facesSeen;
    const Vec3 screen = cam.WorldToScreenPoint(centre);
    const int x = static_cast<int>(screen.x), y = kH - 1 - static_cast<int>(screen.y);
    const Rgb want = ToRgb(ShadeLit(albedo, Colour::black(), normal, centre, model, {}));
    SCOPED_TRACE(::testing::Message() << "face normal (" << normal.x << ", " << normal.y << ", " << normal.z << ")");
    EXPECT_TRUE(Near(px.At(x, y), want, 3));
    seen.push_back(want);
  }
  // The top and two sides: three different shades, so a wrong normal or light shows.
  ASSERT_EQ(facesSeen, 3);
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i + 1; j < seen.size(); ++j)
      EXPECT_GT(std::abs(seen[i].r - seen[j].r) + std::abs(seen[i].g - seen[j].g) + std::abs(seen[i].b - seen[j].b), 12);

  // Without the sun only the ambient remains: the top face drops to sky ambient x albedo.
  sun.setEnabled(false);
  const ScreenPixels dark = Frame();
  const Vec3 topCentre = crate.transform().TransformPoint({0, 0.5f, 0});
  const Vec3 top = cam.WorldToScreenPoint(topCentre);
  SunLight off = model;
  off.intensity = 0;
  EXPECT_TRUE(Near(dark.At(static_cast<int>(top.x), kH - 1 - static_cast<int>(top.y)),
                   ToRgb(ShadeLit(albedo, Colour::black(), {0, 1, 0}, topCentre, off, {})), 3));
}

}  // namespace
}  // namespace sky::test
