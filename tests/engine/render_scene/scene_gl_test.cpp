// Real frames of a scene through the render system, on a private Xvfb display with Mesa's
// software renderer: a red box in the middle of the screen, and an outline's colour just
// outside its silhouette.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/render/light.h"
#include "engine/render/outline.h"
#include "tests/engine/render_scene/gl_scene_test.h"

// Mesa's software driver keeps a few allocations until exit (see tests/engine/render).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace sky::test {
namespace {

constexpr int kW = 320, kH = 240;

struct Rgb {
  int r, g, b;
};

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 4) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

class SceneGl : public GlSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(kW, kH)) return;
    Material red;
    red.name = "red";
    red.shader = ShaderPath::Unlit;
    red.colour = {1, 0, 0, 1};
    redMaterial = renderer->materials().Add(red);
  }

  Rgb Pixel(int x, int y) {
    std::vector<uint8_t> rgba;
    if (!renderer->ReadPixels({x, y, 1, 1}, rgba)) return {-1, -1, -1};
    return {rgba[0], rgba[1], rgba[2]};
  }

  // The main camera at the origin looking along +z over a black screen.
  Camera& BlackCamera() {
    Camera& cam = MakeCamera("camera");
    cam.clear = ClearMode::SolidColour;
    cam.clearColour = Colour::black();
    return cam;
  }

  MaterialHandle redMaterial;
};


TEST_F(SceneGl, ARedBoxAheadFillsTheMiddleOfTheScreen) {
  Camera& cam = BlackCamera();
  MeshRenderer& box = MakeBox("box", {0, 0, 5}, redMaterial);
  Frame();
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(5, 5), {0, 0, 0}));
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(renderer->stats().drawCalls, 1u);
  EXPECT_DOUBLE_EQ(stats.MeanDrawCalls(), 1.0);

  // Where the component says the box's right edge is, the red ends.
  Vec3 edge = cam.WorldToScreenPoint({0.5f, 0, 4.5f});
  EXPECT_TRUE(Near(Pixel(static_cast<int>(edge.x) - 2, kH / 2), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(static_cast<int>(edge.x) + 2, kH / 2), {0, 0, 0}));

  box.setEnabled(false);
  Frame();
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), {0, 0, 0}));
}

TEST_F(SceneGl, AnOutlineShowsItsColourJustOutsideTheSilhouette) {
  Camera& cam = BlackCamera();
  MeshRenderer& box = MakeBox("box", {0, 0, 5}, redMaterial);
  Outline& outline = box.gameObject().AddComponent<Outline>();
  outline.width = 0.2f;
  outline.ConstantOn({0, 1, 1, 1});
  Frame();
  int y = kH / 2;
  // The silhouette's right edge, and the grown hull's: the front face's corner moved out.
  float inner = cam.WorldToScreenPoint({0.5f, 0, 4.5f}).x;
  float outer = cam.WorldToScreenPoint({0.7f, 0, 4.3f}).x;
  ASSERT_GT(outer - inner, 6);
  EXPECT_TRUE(Near(Pixel(kW / 2, y), {255, 0, 0}));  // the object itself is untouched
  EXPECT_TRUE(Near(Pixel(static_cast<int>(inner) - 2, y), {255, 0, 0}));
  EXPECT_TRUE(Near(Pixel(static_cast<int>((inner + outer) / 2), y), {0, 255, 255}));
  EXPECT_TRUE(Near(Pixel(static_cast<int>(outer) + 3, y), {0, 0, 0}));
  // Above the box too: the rim goes all the way round.
  float top = cam.WorldToScreenPoint({0, 0.5f, 4.5f}).y;
  EXPECT_TRUE(Near(Pixel(kW / 2, static_cast<int>(top) + 4), {0, 255, 255}));

  outline.Off();
  Frame();
  EXPECT_TRUE(Near(Pixel(static_cast<int>((inner + outer) / 2), y), {0, 0, 0}));
}

TEST_F(SceneGl, AMinimapCameraDrawsIntoItsTargetShownInACorner) {
  BlackCamera().cullingMask = ~(1u << 9);  // the main view leaves out the map's layer
  MakeBox("marker", {0, 0, 5}, redMaterial).gameObject().setLayer(9);
  GameObject& mapObject = Make("map camera", {0, 20, 5});
  mapObject.transform().setEulerAngles({90, 0, 0});  // looking straight down
  Camera& map = mapObject.AddComponent<Camera>();
  map.orthographic = true;
  map.orthographicSize = 2;
  map.clear = ClearMode::SolidColour;
  map.clearColour = {0, 0, 1, 1};
  map.targetTexture = renderer->CreateRenderTarget(64, 64);
  system->blits.push_back({map.targetTexture, {0.75f, 0.75f, 0.25f, 0.25f}});
  Frame();
  EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), {0, 0, 0}));              // not in the main view
  EXPECT_TRUE(Near(Pixel(kW * 7 / 8, kH * 7 / 8), {255, 0, 0}));    // the map's middle
  EXPECT_TRUE(Near(Pixel(kW * 3 / 4 + 2, kH * 3 / 4 + 2), {0, 0, 255}));
  std::vector<uint8_t> target;
  ASSERT_TRUE(renderer->ReadTargetPixels(map.targetTexture, target));
  size_t mid = (32 * 64 + 32) * 4;
  EXPECT_TRUE(Near({target[mid], target[mid + 1], target[mid + 2]}, {255, 0, 0}));
  EXPECT_EQ(map.pixelWidth(), 64);
}

// A lit scene with an outlined object, written as a picture to look at.
TEST_F(SceneGl, OutlinedObjectInALitScene) {
  Camera& cam = MakeCamera("camera", {0, 2.2f, -1});
  cam.transform().setEulerAngles({14, 0, 0});
  GameObject& sun = Make("sun");
  sun.transform().setEulerAngles({50, 30, 0});
  sun.AddComponent<Light>(LightType::Directional);
  Material grey;
  grey.colour = {0.55f, 0.56f, 0.58f};
  MeshHandle ground = renderer->meshes().Add(MakePlane(40, 40), "ground");
  Make("ground").AddComponent<MeshRenderer>(ground, renderer->materials().Add(grey));
  Material paint;
  paint.colour = {0.85f, 0.12f, 0.1f};
  MaterialHandle paintHandle = renderer->materials().Add(paint);
  GameObject& pickup = Make("pickup", {0, 0.6f, 5});
  pickup.transform().setEulerAngles({0, 35, 0});
  pickup.AddComponent<MeshRenderer>(box, paintHandle);
  MeshHandle ball = renderer->meshes().Add(MakeSphere(0.35f), "ball");
  Make("top", {0, 0.85f, 0}, &pickup.transform()).AddComponent<MeshRenderer>(ball, paintHandle);
  MakeBox("plain box", {-2, 0.5f, 6}, paintHandle);
  Outline& outline = pickup.AddComponent<Outline>();
  outline.width = 0.1f;
  outline.ConstantOn({0, 1, 1, 1});
  Frame();
  Frame();
  std::filesystem::path shot = std::filesystem::temp_directory_path() / "skyline_render_scene_outline.png";
  EXPECT_TRUE(renderer->WriteScreenshot(shot.string()));
  // The rim left of the outlined box is cyan; the plain box has none.
  Vec3 left = cam.WorldToScreenPoint(pickup.transform().TransformPoint({-0.5f, 0, -0.5f}));
  EXPECT_TRUE(Near(Pixel(static_cast<int>(left.x) - 3, static_cast<int>(left.y)), {0, 255, 255}));
}

}  // namespace
}  // namespace sky::test
